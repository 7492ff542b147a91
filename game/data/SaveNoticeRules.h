#pragma once
// Which save notice the player sees now, and in which words. One notice at a time, the most
// pressing first: the save cannot be written; the save was recovered; a stored value cannot be
// read; saving works again. A notice the player has closed (or that has run its time) is not
// shown again, but a new fault is.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveHealth.h"

namespace game {

enum class SaveNoticeKind {
    None,
    CannotSave,
    RecoveredCopy,
    RecoveredDefaults,
    UnreadableValue,
    SavedAgain
};

// What the player has already been told (or has closed).
struct SaveNoticesSeen {
    uint64_t failures = 0;    // SaveHealth::FailuresBegun() when the last one was closed
    uint64_t recoveries = 0;  // SaveHealth::Recoveries() when "saved again" was shown
    bool recovery = false;    // the recovery at start
    size_t unreadable = 0;    // unreadable values told
};

struct SaveNotice {
    SaveNoticeKind kind = SaveNoticeKind::None;
    std::vector<std::string_view> keys;  // language keys, shown in order, one sentence each
    std::string detail;                  // shown as it is on a line of its own (a key and value)
    float seconds = 0;                   // how long it stays; 0: until closed
};

SaveNotice ChooseSaveNotice(const SaveHealth& health, const SaveNoticesSeen& seen);
// Marks a notice as told.
void MarkSaveNoticeSeen(const SaveHealth& health, SaveNoticeKind kind, SaveNoticesSeen& seen);
// The language key of a reason.
std::string_view SaveReasonKey(SaveReason reason);
// The notice's text: each key's words in the current language, then the detail.
std::string SaveNoticeText(const SaveNotice& notice,
                           const std::function<std::string(std::string_view)>& words);

}  // namespace game
