#pragma once
// What the player must be told about their save, kept in one place for the run: the save cannot
// be written (and why), it was recovered from the last good copy or started anew when the save
// file was damaged, or a stored value could not be read. The data manager and the number readers
// report here; the save notice shows it (SaveNoticeRules picks what and in which words).
//
// A failure that goes on (the same reason again and again while the game retries) changes
// nothing here, so the player is told once per fault, not once per retry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Why a save was refused, as the player is told it.
enum class SaveReason { DiskFull, ReadOnly, NoAccess, NotAFolder, IoError, Broken, Other };

struct UnreadableValue {
    std::string key;
    std::string value;
};

class SaveHealth {
public:
    enum class Recovery { None, LastGoodCopy, Defaults };

    static SaveHealth& Current();
    // A new run: nothing to tell.
    void Reset();

    // A commit was refused with this system error (0: refused by the store itself, `broken`
    // when the reason is a damaged save that could not be moved aside).
    void CommitFailed(int code, bool broken, std::string_view message);
    // A commit reached the disk: a failure before it is over.
    void CommitSucceeded();
    void Recovered(Recovery how, std::string_view keptAside);
    // A stored value that is not the number its reader needs (each key is told once a run).
    void Unreadable(std::string_view key, std::string_view value);

    bool Failing() const { return failure_.has_value(); }
    SaveReason FailureReason() const { return failure_ ? failure_->reason : SaveReason::Other; }
    const std::string& FailureMessage() const;
    // The number of failures that began (a failure going on counts once).
    uint64_t FailuresBegun() const { return failuresBegun_; }
    // Counts the times saving came back after a failure.
    uint64_t Recoveries() const { return recoveriesAfterFailure_; }
    Recovery RecoveredFrom() const { return recovered_; }
    const std::string& KeptAside() const { return keptAside_; }
    const std::vector<UnreadableValue>& UnreadableValues() const { return unreadable_; }

    // Changes whenever there is something new to tell.
    uint64_t Version() const { return version_; }

private:
    struct Failure {
        SaveReason reason;
        std::string message;
    };
    std::optional<Failure> failure_;
    uint64_t failuresBegun_ = 0;
    uint64_t recoveriesAfterFailure_ = 0;
    Recovery recovered_ = Recovery::None;
    std::string keptAside_;
    std::vector<UnreadableValue> unreadable_;
    uint64_t version_ = 0;
};

// The reason of a refused commit: the system error of the refused step.
SaveReason SaveReasonOf(int code, bool broken);

}  // namespace game
