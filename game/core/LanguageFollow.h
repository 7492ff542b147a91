#pragma once
// Keeps the texts a screen writes from code ("Wave 12", "Level 3", a soldier's name) in the
// player's language: while following, the screen's own re-translation runs each time the
// language changes in the settings, so those texts change at once with the texts of the language
// table. Held by the screen; it stops following when the screen is destroyed.
#include <functional>

namespace game {

class LanguageFollow {
public:
    LanguageFollow() = default;
    LanguageFollow(const LanguageFollow&) = delete;
    LanguageFollow& operator=(const LanguageFollow&) = delete;
    ~LanguageFollow() { Stop(); }

    // From now on `retranslate` runs after every change of language (a second call replaces it).
    void Follow(std::function<void()> retranslate);
    void Stop();
    bool Following() const { return following_; }

private:
    bool following_ = false;
};

}  // namespace game
