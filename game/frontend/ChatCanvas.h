#pragma once
// The public chat window of the player's region: the 17 newest messages when it opens, then
// every new message as it is posted, one row of the ChatBox pool each (the oldest row is taken
// over once the pool is used up). Posting never adds a row itself: the sender's own message comes
// back like everyone else's.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/core/UIBase.h"

namespace bulwark::service {
class ServiceClient;
struct ChildEntry;
struct ClientStatus;
}  // namespace bulwark::service

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class FirebaseManager;

class ChatCanvas : public UIBase {
public:
    // A message as stored under the region's "chatMessage" node, members in this order.
    struct Message {
        std::string displayName;
        std::string senderUserId;
        std::string message;
        std::string ToJson() const;
        // Members that are missing or not text read as empty.
        static Message FromJson(const std::string& json);
    };

    static constexpr size_t kNewestMessages = 17;

    engine::GameObject* chatBoxRoot = nullptr;  // container of the message rows
    engine::InputField* chatInput = nullptr;
    engine::Button* sendButton = nullptr;
    engine::Button* closeButton = nullptr;
    bulwark::service::ServiceClient* auth = nullptr;
    FirebaseManager* firebaseManager = nullptr;
    std::string databaseReference_chat;  // region node / "chatMessage"
    int32_t messagesReceived = 0;        // rows added since the window opened

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void PostChatMessage(const std::string& message);
    void SubscribeForNewMessages();
    void UnSubscribeForNewMessage();
    void HandleChildAdded(const bulwark::service::ChildEntry& entry);

    void SendButtonClicked();
    void CloseButtonClicked();

private:
    // The connection of the account manager while it lives.
    bulwark::service::ServiceClient* Client() const;

    engine::Ref<FirebaseManager> manager_;
    uint64_t subscription_ = 0;
};

}  // namespace game
