// The save notice over every screen: a refused save is told in the player's language with its
// reason, stays until closed, and is followed by "saved again" once the retry reaches the disk,
// which goes by itself.
#include <cerrno>

#include "engine/core/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/frontend/SaveNoticeCanvas.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

class SaveNoticeTest : public testing::GameFixture {
protected:
    SaveNoticeCanvas* Notice() { return scene->FindObjectOfType<SaveNoticeCanvas>(); }
    bool Shown() { return Notice()->panel->ActiveInHierarchy(); }
};

TEST_F(SaveNoticeTest, ARefusedSaveIsToldInThePlayersLanguageUntilClosedThenSavedAgain) {
    using Mode = LanguageManager::LanguageMode;
    struct Case {
        Mode language;
        const char* cannotSave;
        const char* reason;
        const char* savedAgain;
        const char* font;
    };
    const Case cases[] = {
        {Mode::English, "Your progress cannot be saved.", "The storage is full.",
         "Your progress is saved again.", "DejaVuSans"},
        {Mode::Korean, "진행 상황을 저장할 수 없습니다.", "저장 공간이 가득 찼습니다.",
         "진행 상황이 다시 저장되었습니다.", "NanumSquareR"},
        {Mode::Russian, "Прогресс не сохраняется.", "Память устройства заполнена.",
         "Прогресс снова сохраняется.", "DejaVuSans"},
    };
    Boot();
    ASSERT_TRUE(Notice());
    EXPECT_FALSE(Shown()) << "nothing to tell";
    int gems = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        const std::string value = std::to_string(++gems);  // a new value: a commit to make
        LanguageManager::Instance()->languageMode = c.language;
        store->SetFaultHook([](engine::SaveStore::Step step) {
            return step == engine::SaveStore::Step::WriteTemp ? ENOSPC : 0;
        });
        EXPECT_FALSE(DataManager::Instance()->UpdateUserData("Gem", value));
        Frames(1);
        ASSERT_TRUE(Shown());
        const std::string& words = Notice()->message->text;
        EXPECT_NE(words.find(c.cannotSave), std::string::npos) << words;
        EXPECT_NE(words.find(c.reason), std::string::npos) << words;
        EXPECT_EQ(Notice()->message->fontName, c.font);
        Seconds(10);  // the retries fail too: the notice stays, told once
        EXPECT_TRUE(Shown());
        Notice()->CloseButton_Clicked();
        Frames(1);
        EXPECT_FALSE(Shown()) << "closed by the player";

        store->SetFaultHook({});
        Seconds(DataManager::saveRetrySeconds + 0.5f);
        EXPECT_EQ(store->ReadCommitted("UserData", "Gem"), value) << "the retry wrote it";
        ASSERT_TRUE(Shown());
        EXPECT_EQ(Notice()->message->text, c.savedAgain);
        Seconds(4.5f);
        EXPECT_FALSE(Shown()) << "the good news goes by itself";
    }
}

}  // namespace
}  // namespace game
