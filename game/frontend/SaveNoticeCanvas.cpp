/*
 * Keeps the band in step with the save's health. Update polls SaveHealth, asks ChooseSaveNotice
 * for the notice due and passes a changed one to Show, which fills and shows the panel or hides
 * it. The close button and the timer work the same way: they record the notice as seen in seen_
 * and set rechoose_, and the next choice decides what the panel does.
 */
#include "game/frontend/SaveNoticeCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageManager.h"

namespace game {

void SaveNoticeCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("panel", panel);
    b.Field("message", message);
    b.Field("closeButton", closeButton);
    b.Field("closeLabel", closeLabel);
}

void SaveNoticeCanvas::Start() {
    if (!panel || !message || !closeButton) {
        engine::Log::Error(GetObject().Path() +
                           ": the save notice lacks its panel, text or button");
        return;
    }
    ConnectButtons<SaveNoticeCanvas>(this, {{closeButton, &SaveNoticeCanvas::CloseButton_Clicked}},
                                     true);
    panel->SetActive(false);
}

void SaveNoticeCanvas::OnDestroy() {
    ConnectButtons<SaveNoticeCanvas>(this, {{closeButton, &SaveNoticeCanvas::CloseButton_Clicked}},
                                     false);
}

void SaveNoticeCanvas::Update() {
    // Start's early return does not stop Update, so the parts that Show dereferences are checked
    // again.
    if (!panel || !message) return;
    const SaveHealth& health = SaveHealth::Current();
    const double now = GetScene().GetTime().unscaledTime;
    // A notice of 5 seconds shown at 12.0 has hideAt_ 17.0 and is marked as seen in the first
    // frame at or after that; 0 means no deadline.
    if (showing_ != SaveNoticeKind::None && hideAt_ > 0 && now >= hideAt_) {
        MarkSaveNoticeSeen(health, showing_, seen_);
        hideAt_ = 0;
        rechoose_ = true;
    }
    // Most frames have nothing new to tell: choose again only when the save's health changed or
    // the player (or the clock) put the notice away.
    if (!rechoose_ && health.Version() == chosenAt_) return;
    rechoose_ = false;
    chosenAt_ = health.Version();
    SaveNotice notice = ChooseSaveNotice(health, seen_);
    // An unchanged notice is left alone, so a new health version neither pushes back its deadline
    // nor logs it again.
    if (notice.kind != showing_ || notice.keys != shownKeys_ || notice.detail != shownDetail_) {
        Show(notice);
        hideAt_ = notice.seconds > 0 ? now + notice.seconds : 0;
    }
}

void SaveNoticeCanvas::Show(const SaveNotice& notice) {
    showing_ = notice.kind;
    // The keys are string views: the characters behind them must outlive the notice.
    shownKeys_ = notice.keys;
    shownDetail_ = notice.detail;
    if (notice.kind == SaveNoticeKind::None) {
        panel->SetActive(false);
        return;
    }
    LanguageManager* languages = LanguageManager::Instance();
    // Without a language manager the key itself stands in for the words.
    auto words = [&](std::string_view key) {
        return languages ? languages->GetName(key) : std::string(key);
    };
    message->text = SaveNoticeText(notice, words);
    if (languages) {
        message->fontName = languages->FontOf(FontType::Default);
        if (closeLabel) {
            closeLabel->text = languages->GetName("Notice_Close");
            closeLabel->fontName = message->fontName;
        }
    }
    engine::Log::Warning("save notice: " + message->text);
    panel->SetActive(true);
}

void SaveNoticeCanvas::CloseButton_Clicked() {
    PlayClickSound();
    MarkSaveNoticeSeen(SaveHealth::Current(), showing_, seen_);
    rechoose_ = true;
}

}  // namespace game
