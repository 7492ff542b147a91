#include "game/core/LanguageFollow.h"

#include "game/core/LanguageManager.h"

namespace game {

void LanguageFollow::Follow(std::function<void()> retranslate) {
    Stop();
    LanguageManager* languages = LanguageManager::Instance();
    if (!languages) return;
    languages->languageChangedEvent.Subscribe(this, std::move(retranslate));
    following_ = true;
}

void LanguageFollow::Stop() {
    if (!following_) return;
    following_ = false;
    // At the end of the run the language manager may already be gone: nothing to leave then.
    if (LanguageManager* languages = LanguageManager::m_Instance.Get())
        languages->languageChangedEvent.Unsubscribe(this);
}

}  // namespace game
