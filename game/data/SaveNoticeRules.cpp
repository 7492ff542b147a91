/*
 * Picks the one notice to show next by comparing what SaveHealth holds with what the player has
 * already seen, and puts it into words. ChooseSaveNotice changes nothing, so MarkSaveNoticeSeen
 * must follow each shown notice or the same one is chosen again. Notices that lose out wait for a
 * later call.
 */
#include "game/data/SaveNoticeRules.h"

#include <algorithm>

namespace game {

std::string_view SaveReasonKey(SaveReason reason) {
    switch (reason) {
        case SaveReason::DiskFull:
            return "SaveReason_DiskFull";
        case SaveReason::ReadOnly:
            return "SaveReason_ReadOnly";
        case SaveReason::NoAccess:
            return "SaveReason_NoAccess";
        case SaveReason::NotAFolder:
            return "SaveReason_NotAFolder";
        case SaveReason::IoError:
            return "SaveReason_IoError";
        case SaveReason::Broken:
            return "SaveReason_Broken";
        case SaveReason::Other:
            return "SaveReason_Other";
    }
    return "SaveReason_Other";
}

namespace {

// A stored value as the notice shows it: at most a short line, never cut inside a character.
std::string Shorten(const std::string& value) {
    constexpr size_t most = 40;
    if (value.size() <= most) return value;
    size_t cut = most;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to where the
    // character starts: one filling bytes 39 to 41 is dropped whole and 39 bytes remain.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return value.substr(0, cut) + "...";
}

}  // namespace

SaveNotice ChooseSaveNotice(const SaveHealth& health, const SaveNoticesSeen& seen) {
    SaveNotice notice;
    // A failure already shown falls through, so the notices below can still appear while saving
    // keeps failing.
    if (health.Failing() && health.FailuresBegun() > seen.failures) {
        notice.kind = SaveNoticeKind::CannotSave;
        notice.keys = {"Notice_CannotSave", SaveReasonKey(health.FailureReason()),
                       "Notice_SavingAgain"};
        return notice;
    }
    if (health.RecoveredFrom() != SaveHealth::Recovery::None && !seen.recovery) {
        const bool copy = health.RecoveredFrom() == SaveHealth::Recovery::LastGoodCopy;
        notice.kind = copy ? SaveNoticeKind::RecoveredCopy : SaveNoticeKind::RecoveredDefaults;
        notice.keys = {copy ? "Notice_RecoveredCopy" : "Notice_RecoveredDefaults"};
        return notice;
    }
    const auto& unreadable = health.UnreadableValues();
    if (unreadable.size() > seen.unreadable) {
        // The count of values seen is also the index of the next one: with 3 values and 1 seen,
        // the second is shown.
        const UnreadableValue& u = unreadable[seen.unreadable];
        notice.kind = SaveNoticeKind::UnreadableValue;
        notice.keys = {"Notice_UnreadableValue"};
        notice.detail = u.key + " = \"" + Shorten(u.value) + "\"";
        return notice;
    }
    // Held back while a new failure runs, since saving does not work then.
    if (!health.Failing() && health.Recoveries() > seen.recoveries) {
        notice.kind = SaveNoticeKind::SavedAgain;
        notice.keys = {"Notice_SavedAgain"};
        notice.seconds = 4.0f;
    }
    return notice;
}

void MarkSaveNoticeSeen(const SaveHealth& health, SaveNoticeKind kind, SaveNoticesSeen& seen) {
    switch (kind) {
        case SaveNoticeKind::CannotSave:
            // Takes the whole count instead of adding 1, so failures that came and went unseen are
            // not told afterwards.
            seen.failures = health.FailuresBegun();
            break;
        case SaveNoticeKind::RecoveredCopy:
        case SaveNoticeKind::RecoveredDefaults:
            seen.recovery = true;
            break;
        case SaveNoticeKind::UnreadableValue:
            // Moves on by one because each notice names a single value; the minimum keeps the
            // count within the list.
            seen.unreadable = std::min(seen.unreadable + 1, health.UnreadableValues().size());
            break;
        case SaveNoticeKind::SavedAgain:
            // Several recoveries since the last notice are settled by one.
            seen.recoveries = health.Recoveries();
            break;
        case SaveNoticeKind::None:
            break;
    }
}

std::string SaveNoticeText(const SaveNotice& notice,
                           const std::function<std::string(std::string_view)>& words) {
    std::string text;
    for (std::string_view key : notice.keys) {
        std::string part = words(key);
        // A key without words is skipped before the space is added, so no double or leading space
        // appears.
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    // The detail is stored text, not a key, so it bypasses `words` and gets its own line.
    if (!notice.detail.empty()) {
        if (!text.empty()) text += '\n';
        text += notice.detail;
    }
    return text;
}

}  // namespace game
