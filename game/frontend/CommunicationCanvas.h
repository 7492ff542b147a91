#pragma once
// The online corner (scene state Communication): opens the chat or the rankings after signing in
// with the stored user name (the rankings after uploading the player's numbers first), and shares
// the game.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/EnumNames.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class FirebaseManager;

class CommunicationCanvas : public UIBase {
public:
    // What the pending sign-in is for.
    enum class LoginType : int32_t { None, Chat, Rank };

    static constexpr std::string_view subject =
        "군대를 키워 인류 최후의 캠프를 보호해야한다. 좀비들을 막고, 이땅에서 몰아내자!";

    engine::Button* chatWindowButton = nullptr;
    engine::Button* rankButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* shareButton = nullptr;
    std::shared_ptr<const engine::Asset> chatWindow_prefab;
    std::shared_ptr<const engine::Asset> rankWindow_prefab;
    FirebaseManager* firebaseManager = nullptr;
    LoginType loginType = LoginType::None;
    // Desktop: the notice that the link went to the clipboard, shown for a few seconds.
    engine::GameObject* shareNotice = nullptr;
    engine::Text* shareNoticeText = nullptr;
    float shareNoticeSeconds = 3.0f;
    int32_t windowsOpened = 0;
    // Why the last sign-in failed, shown until the next attempt: the stored name that names no
    // account of this installation, or a service that cannot be reached.
    engine::GameObject* signInNotice = nullptr;
    engine::Text* signInNoticeText = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void ChatWindowButtonClicked();
    void RankButtonClicked();
    void CloseButtonClicked();
    void Share();

    void LoginFailed();
    void LoginSuccess();
    void DataLoadSuccess();

    // The language key of the notice for a failed sign-in (FirebaseManager::loginFailure).
    static std::string_view SignInFailureKey(std::string_view failure);

private:
    void Connect(bool on);
    void SignInFor(LoginType type);
    void OpenWindow(const std::shared_ptr<const engine::Asset>& prefab, const char* what);
    engine::Routine HideNoticeLater(float seconds);

    engine::RoutineId noticeRoutine_ = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::CommunicationCanvas::LoginType> {
    static constexpr std::array<std::string_view, 3> names = {"None", "Chat", "Rank"};
};
