// Which save notice the player sees: the most pressing one first, each told once, a new fault
// told again; and its words, put together from the language table.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "game/data/SaveNoticeRules.h"

namespace {

using game::SaveHealth;
using game::SaveNoticeKind;
using game::SaveNoticesSeen;

// One row: make brings a fresh SaveHealth into the state under test, and the rest is the notice
// expected from it. Since make is a plain function pointer, its lambdas cannot capture anything.
// The keys are views of string literals, which outlive the table.
struct Case {
    const char* name;
    void (*make)(SaveHealth&);
    SaveNoticeKind expected;
    std::vector<std::string_view> keys;
    std::string detail;
};

// Each row starts with nothing seen, so the result depends on the health alone.
TEST(SaveNoticeRules, TheMostPressingNoticeComesFirst) {
    // In the row with the long value, 39 letters are followed by two Korean characters of three
    // bytes each in UTF-8, 45 bytes in all. The first of them fills bytes 40 to 42, so a cut
    // inside it has to move back to 39; the detail keeps the letters and adds the dots.
    const Case cases[] = {
        {"nothing wrong", [](SaveHealth&) {}, SaveNoticeKind::None, {}, ""},
        {"a full disk",
         [](SaveHealth& h) { h.CommitFailed(ENOSPC, false, "no space"); },
         SaveNoticeKind::CannotSave,
         {"Notice_CannotSave", "SaveReason_DiskFull", "Notice_SavingAgain"},
         ""},
        {"a save that could not be moved aside",
         [](SaveHealth& h) { h.CommitFailed(0, true, "blocked"); },
         SaveNoticeKind::CannotSave,
         {"Notice_CannotSave", "SaveReason_Broken", "Notice_SavingAgain"},
         ""},
        {"cannot save wins over a recovery",
         [](SaveHealth& h) {
             // The less pressing event is recorded first, so a choice that simply took the
             // earliest event would fail this row.
             h.Recovered(SaveHealth::Recovery::LastGoodCopy, "UserData.json.broken-1");
             h.CommitFailed(EROFS, false, "read-only");
         },
         SaveNoticeKind::CannotSave,
         {"Notice_CannotSave", "SaveReason_ReadOnly", "Notice_SavingAgain"},
         ""},
        {"recovered from the last good copy",
         [](SaveHealth& h) { h.Recovered(SaveHealth::Recovery::LastGoodCopy, "x"); },
         SaveNoticeKind::RecoveredCopy,
         {"Notice_RecoveredCopy"},
         ""},
        {"started from the defaults",
         [](SaveHealth& h) { h.Recovered(SaveHealth::Recovery::Defaults, "x"); },
         SaveNoticeKind::RecoveredDefaults,
         {"Notice_RecoveredDefaults"},
         ""},
        {"a recovery wins over an unreadable value",
         [](SaveHealth& h) {
             // Again the weaker event comes first. The next test records a recovery before an
             // unreadable value and still expects the recovery, so the latest event does not
             // simply win either.
             h.Unreadable("NextLevel", "abc");
             h.Recovered(SaveHealth::Recovery::Defaults, "x");
         },
         SaveNoticeKind::RecoveredDefaults,
         {"Notice_RecoveredDefaults"},
         ""},
        {"an unreadable value, with its key and value",
         [](SaveHealth& h) { h.Unreadable("NextLevel", "abc"); },
         SaveNoticeKind::UnreadableValue,
         {"Notice_UnreadableValue"},
         "NextLevel = \"abc\""},
        {"a long value is cut short between characters",
         [](SaveHealth& h) { h.Unreadable("UserName", std::string(39, 'a') + "한글"); },
         SaveNoticeKind::UnreadableValue,
         {"Notice_UnreadableValue"},
         "UserName = \"" + std::string(39, 'a') + "...\""},
        {"saving works again",
         [](SaveHealth& h) {
             // The success follows a failure, which is what turns it into the news that saving
             // works again.
             h.CommitFailed(EIO, false, "io");
             h.CommitSucceeded();
         },
         SaveNoticeKind::SavedAgain,
         {"Notice_SavedAgain"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveHealth health;
        c.make(health);
        game::SaveNotice notice = game::ChooseSaveNotice(health, SaveNoticesSeen{});
        EXPECT_EQ(notice.kind, c.expected);
        EXPECT_EQ(notice.keys, c.keys);
        EXPECT_EQ(notice.detail, c.detail);
        // A positive seconds value belongs to SavedAgain alone; the other kinds, None included,
        // must not carry one.
        EXPECT_EQ(notice.seconds > 0, c.expected == SaveNoticeKind::SavedAgain)
            << "only the good news goes by itself";
    }
}

// Plays the notices through as a player would, closing one after another over the same health and
// seen. Closing changes only seen, so the health goes on failing while the notice stays away.
TEST(SaveNoticeRules, AToldNoticeIsNotToldAgainButANewFaultIs) {
    SaveHealth health;
    SaveNoticesSeen seen;
    // Looks without marking, so it can be called repeatedly and gives the same answer until health
    // or seen changes.
    auto next = [&] { return game::ChooseSaveNotice(health, seen).kind; };
    // Marks whatever notice is the most pressing at the moment of the call, so it must run before
    // health changes again, or it would close a different one.
    auto close = [&] { game::MarkSaveNoticeSeen(health, next(), seen); };

    health.Recovered(SaveHealth::Recovery::LastGoodCopy, "x");
    health.Unreadable("Gem", "-");
    // The first value is the one kept: the detail checked below shows "-" and not "?".
    health.Unreadable("Gem", "?");  // the same key again: told once
    health.Unreadable("Grain", "x");
    health.CommitFailed(ENOSPC, false, "full");
    health.CommitFailed(ENOSPC, false, "still full");  // the retry: the same fault

    EXPECT_EQ(next(), SaveNoticeKind::CannotSave);
    close();
    EXPECT_EQ(next(), SaveNoticeKind::RecoveredCopy);
    close();
    // Both unreadable values give the same kind, so the detail is compared to tell Gem from Grain.
    // They come in the order they were recorded, one per closing.
    EXPECT_EQ(game::ChooseSaveNotice(health, seen).detail, "Gem = \"-\"");
    close();
    EXPECT_EQ(game::ChooseSaveNotice(health, seen).detail, "Grain = \"x\"");
    close();
    EXPECT_EQ(next(), SaveNoticeKind::None) << "still failing, but the player closed it";

    // No success lies between the two failures. The changed error code alone makes this a new
    // fault, which brings back a notice the player had closed.
    health.CommitFailed(EIO, false, "io");  // another fault
    EXPECT_EQ(next(), SaveNoticeKind::CannotSave);
    // The EIO notice was never closed, yet the success replaces it: what is no longer true is not
    // told.
    health.CommitSucceeded();
    EXPECT_EQ(next(), SaveNoticeKind::SavedAgain);
    close();
    EXPECT_EQ(next(), SaveNoticeKind::None);
    // ENOSPC and EIO count once each, although CommitFailed was called three times.
    EXPECT_EQ(health.FailuresBegun(), 2u);
}

// Checks how the text is joined: a single space between sentences, and the detail on a line of its
// own.
TEST(SaveNoticeRules, TheWordsComeFromTheLanguageTableInOrder) {
    // The table has no entry for the reason an EIO failure asks for; the last check depends on
    // that gap.
    const std::map<std::string_view, std::string> korean = {
        {"Notice_CannotSave", "진행 상황을 저장할 수 없습니다."},
        {"SaveReason_DiskFull", "저장 공간이 가득 찼습니다."},
        {"Notice_SavingAgain", "게임은 계속됩니다."},
        {"Notice_UnreadableValue", "저장된 값을 읽을 수 없습니다:"},
    };
    // An unknown key gives an empty string, which is how SaveNoticeText learns that there are no
    // words for it.
    auto words = [&](std::string_view key) {
        auto it = korean.find(key);
        return it == korean.end() ? std::string() : it->second;
    };
    SaveHealth full;
    full.CommitFailed(ENOSPC, false, "no space");
    EXPECT_EQ(game::SaveNoticeText(game::ChooseSaveNotice(full, {}), words),
              "진행 상황을 저장할 수 없습니다. 저장 공간이 가득 찼습니다. 게임은 계속됩니다.");
    SaveHealth unreadable;
    unreadable.Unreadable("NextLevel", "x");
    EXPECT_EQ(game::SaveNoticeText(game::ChooseSaveNotice(unreadable, {}), words),
              "저장된 값을 읽을 수 없습니다:\nNextLevel = \"x\"");
    SaveHealth missingWords;
    missingWords.CommitFailed(EIO, false, "io");  // no words for the reason: left out
    // The empty part takes its separator with it: one space, not two, is left between the
    // remaining sentences.
    EXPECT_EQ(game::SaveNoticeText(game::ChooseSaveNotice(missingWords, {}), words),
              "진행 상황을 저장할 수 없습니다. 게임은 계속됩니다.");
}

}  // namespace
