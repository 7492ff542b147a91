/*
 * Connects the chat window to the account manager's service client. Start works out the message
 * node's path and subscribes to it; each entry that arrives passes through HandleChildAdded, which
 * parses it and fills a pooled row. PostChatMessage only pushes JSON to the same node, so a sent
 * message takes that same path back to the screen. Closing gives the rows back, signs out and
 * destroys the window, and OnDestroy ends the subscription.
 */
#include "game/frontend/ChatCanvas.h"

// Built only with the online service's client library (see game/CMakeLists.txt).

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "server/client/ServiceClient.h"
#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/core/ObjectPooler.h"
#include "game/frontend/ChatBoxElement.h"
#include "game/frontend/FirebaseManager.h"

namespace game {
namespace {

using bulwark::service::Json;

// Checks the kind of the value before reading it, so odd data from the service yields an empty
// string instead of an exception: {"message": 5} reads as "".
std::string TextMember(const Json& value, const char* name) {
    if (!value.is_object()) return {};
    auto it = value.find(name);
    return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The values are matched to Message by position, so their order must follow the order of its
// members.
ChatCanvas::Message MessageOf(const Json& value) {
    return {TextMember(value, "displayName"), TextMember(value, "senderUserId"),
            TextMember(value, "message")};
}

}  // namespace

std::string ChatCanvas::Message::ToJson() const {
    Json value = Json::object();
    value["displayName"] = displayName;
    value["senderUserId"] = senderUserId;
    value["message"] = message;
    return value.dump();
}

ChatCanvas::Message ChatCanvas::Message::FromJson(const std::string& json) {
    // With exceptions switched off, text that does not parse gives a discarded value. That is not
    // an object, so all three members come out empty.
    return MessageOf(Json::parse(json, nullptr, false));
}

void ChatCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("chatBoxRoot", chatBoxRoot);
    b.Field("chatInput", chatInput);
    b.Field("sendButton", sendButton);
    b.Field("closeButton", closeButton);
    b.Field("firebaseManager", firebaseManager);
    b.Field("databaseReference_chat", databaseReference_chat);
    b.Field("messagesReceived", messagesReceived);
}

// Looks the connection up through the manager at each use, so callers must expect null whenever
// the manager or its client is absent.
bulwark::service::ServiceClient* ChatCanvas::Client() const {
    FirebaseManager* manager = manager_.Get();
    return manager ? manager->auth : nullptr;
}

void ChatCanvas::Start() {
    firebaseManager = FirebaseManager::Instance();
    // manager_ and the node path must be set before SubscribeForNewMessages, which reads both.
    manager_.Reset(firebaseManager);
    auth = firebaseManager ? firebaseManager->Connection() : nullptr;
    if (firebaseManager)
        databaseReference_chat = firebaseManager->databaseReference + "/chatMessage";
    SubscribeForNewMessages();
    // The buttons are connected even when there is no service, so the window can still be closed.
    if (sendButton) sendButton->onClick.Subscribe(this, &ChatCanvas::SendButtonClicked);
    if (closeButton) closeButton->onClick.Subscribe(this, &ChatCanvas::CloseButtonClicked);
}

void ChatCanvas::OnDestroy() {
    UnSubscribeForNewMessage();
    if (sendButton) sendButton->onClick.Unsubscribe(this, &ChatCanvas::SendButtonClicked);
    if (closeButton) closeButton->onClick.Unsubscribe(this, &ChatCanvas::CloseButtonClicked);
}

void ChatCanvas::SubscribeForNewMessages() {
    bulwark::service::ServiceClient* client = Client();
    if (!client) {
        engine::Log::Error("ChatCanvas: no connection to the online service");
        return;
    }
    // Drops an earlier subscription first; with two running, each new message would add two rows.
    UnSubscribeForNewMessage();
    subscription_ = client->SubscribeChildAdded(
        databaseReference_chat, kNewestMessages,
        [this](const bulwark::service::ChildEntry& entry) { HandleChildAdded(entry); },
        [](const bulwark::service::ClientStatus& status) { engine::Log::Error(status.Message()); });
}

void ChatCanvas::UnSubscribeForNewMessage() {
    // Zero means no subscription, so a second call does nothing.
    if (subscription_ == 0) return;
    if (bulwark::service::ServiceClient* client = Client()) client->Unsubscribe(subscription_);
    subscription_ = 0;
}

void ChatCanvas::HandleChildAdded(const bulwark::service::ChildEntry& entry) {
    Message message = MessageOf(entry.value);
    ObjectPooler* pooler = ObjectPooler::Instance();
    // A message that gets no row is dropped here or below and is not counted in messagesReceived.
    if (!pooler || !chatBoxRoot) return;
    engine::GameObject* row = pooler->SpawnFromPool(ObjectTag::ChatBox, glm::vec3(0.0f),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    if (!row) return;
    // Taken out of wherever it was and put last, so the newest message shows at the end.
    row->SetParent(nullptr);
    row->SetParent(chatBoxRoot, false);
    row->GetTransform().SetLocalScale(glm::vec3(1.0f));
    row->SetActive(true);
    // The empty test matters because a missing senderUserId also reads as empty: without it, an
    // unset developerID would turn such messages red.
    bool isDeveloper = firebaseManager && !firebaseManager->developerID.empty() &&
                       message.senderUserId == firebaseManager->developerID;
    if (auto* element = row->GetComponent<ChatBoxElement>()) {
        element->InitializeChatBoxElement(message.displayName + ": ", message.message, isDeveloper);
    }
    ++messagesReceived;
}

void ChatCanvas::PostChatMessage(const std::string& message) {
    bulwark::service::ServiceClient* client = Client();
    if (!client) {
        engine::Log::Warning("Failed to register task with no connection to the online service");
        return;
    }
    // The name and id come from the signed-in account, in the member order of Message.
    Message posted{client->CurrentDisplayName(), client->CurrentAccountId(), message};
    // Not awaited: the message comes back through the child-added stream.
    client->PushRawJson(
        databaseReference_chat, posted.ToJson(),
        [](const bulwark::service::ClientStatus& status, const std::string&) {
            // This callback captures nothing from the window, so it can still run after the window
            // is gone.
            if (!status.ok)
                engine::Log::Warning("Failed to register task with " + status.Message());
        });
}

void ChatCanvas::SendButtonClicked() {
    PlayClickSound();
    // Only a completely empty field is refused; a single space is sent.
    if (!chatInput || chatInput->GetText().empty()) return;
    PostChatMessage(chatInput->GetText());
    chatInput->SetText("");
}

void ChatCanvas::CloseButtonClicked() {
    PlayClickSound();
    // The loop walks a copy of the child list, because detaching a row changes the list itself.
    // The rows must be detached before the window is destroyed, since the pool will use them
    // again.
    if (chatBoxRoot) {
        // The rows go back to their pool.
        for (engine::GameObject* row : std::vector<engine::GameObject*>(chatBoxRoot->Children())) {
            row->SetParent(nullptr);
            row->SetActive(false);
        }
    }
    if (FirebaseManager* manager = manager_.Get()) manager->SignOut();
    GetScene().Destroy(&GetObject());
}

}  // namespace game
