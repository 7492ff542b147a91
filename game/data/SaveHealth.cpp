/*
 * Records save trouble for the run and sorts system error codes into reasons. Each report that
 * brings something new raises version_, so a reader can compare one number instead of every field.
 */
#include "game/data/SaveHealth.h"

#include <algorithm>
#include <cerrno>

namespace game {

SaveHealth& SaveHealth::Current() {
    static SaveHealth health;
    return health;
}

// The version and the counters return to 0 as well, so counts a reader remembered, such as
// SaveNoticesSeen, must start again too.
void SaveHealth::Reset() {
    *this = SaveHealth{};
}

SaveReason SaveReasonOf(int code, bool broken) {
    // Decides before the code is looked at, whatever its value.
    if (broken) return SaveReason::Broken;
    switch (code) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveReason::DiskFull;
        case EROFS:
            return SaveReason::ReadOnly;
        case EACCES:
        case EPERM:
            return SaveReason::NoAccess;
        case ENOTDIR:
        case ENOENT:
        case EISDIR:
            return SaveReason::NotAFolder;
        case EIO:
            return SaveReason::IoError;
        default:
            return SaveReason::Other;
    }
}

void SaveHealth::CommitFailed(int code, bool broken, std::string_view message) {
    SaveReason reason = SaveReasonOf(code, broken);
    // Only the same reason counts as going on: DiskFull followed by IoError, with no success
    // between them, makes two failures.
    if (failure_ && failure_->reason == reason) {
        failure_->message = std::string(message);  // the same fault going on
        return;
    }
    failure_ = Failure{reason, std::string(message)};
    ++failuresBegun_;
    ++version_;
}

void SaveHealth::CommitSucceeded() {
    if (!failure_) return;
    failure_.reset();
    ++recoveriesAfterFailure_;
    ++version_;
}

void SaveHealth::Recovered(Recovery how, std::string_view keptAside) {
    if (how == Recovery::None) return;
    recovered_ = how;
    keptAside_ = std::string(keptAside);
    ++version_;
}

void SaveHealth::Unreadable(std::string_view key, std::string_view value) {
    bool known = std::any_of(unreadable_.begin(), unreadable_.end(),
                             [&](const UnreadableValue& u) { return u.key == key; });
    if (known) return;
    // Values are only added at the end, which ChooseSaveNotice relies on when it uses a count as
    // an index.
    unreadable_.push_back({std::string(key), std::string(value)});
    ++version_;
}

const std::string& SaveHealth::FailureMessage() const {
    static const std::string none;
    return failure_ ? failure_->message : none;
}

}  // namespace game
