// The chat window: the 17 newest messages when it opens, then each new one live, in key order,
// rows taken from the ChatBox pool (the oldest taken over once it is used up), the developers'
// rows in red; posting goes through the service, which lets nobody write as someone else.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPooler.h"
#include "game/frontend/ChatBoxElement.h"
#include "game/frontend/ChatCanvas.h"
#include "game/frontend/FirebaseManager.h"
#include "tests/online/OnlineWorld.h"

namespace online_test {
namespace {

// What one row shows, with the name as displayed, colon and space included. The defaulted
// comparison covers both texts and the colour, so comparing two vectors checks content, order and
// highlighting together.
struct Line {
    std::string name, message;
    bool red = false;
    bool operator==(const Line&) const = default;
};

// GoogleTest prints mismatches with this, for example \"Ann: m4 (red)\".
std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << l.name << l.message << (l.red ? " (red)" : "");
}

class Chat : public OnlineWorld {
protected:
    // UseTestService comes first because the other client needs the service's address. Every test
    // then starts with two accounts, Ann on a separate client and Me on the manager, with Me
    // signed in.
    void SetUp() override {
        OnlineWorld::SetUp();
        UseTestService();
        manager = MakeManager();
        other = std::make_unique<OtherPlayer>(service->Url());
        ASSERT_TRUE(other->Register("Ann"));
        SetSaved("DisplayName", "Me");
        ASSERT_TRUE(RegisterPlayer(*manager, "Me"));
        ASSERT_TRUE(LoginPlayer(*manager, "Me"));
    }

    // The holder is inactive while the pool is described, so the pooler wakes with its list
    // complete. The size matters to the tests: it decides whether a row is taken over.
    void MakePool(int size) {
        engine::GameObject* holder = scene->CreateObject("ObjectPooler");
        holder->SetActive(false);
        auto* pooler = holder->AddComponent<game::ObjectPooler>();
        pooler->pools.push_back(
            {game::ObjectTag::ChatBox, Template("templates/pool/ChatBox.json"), size});
        holder->SetActive(true);
        Frames(1);
        ASSERT_TRUE(pooler->HasPool(game::ObjectTag::ChatBox));
    }

    // The window's parts are assigned before the first frame runs. The fixture's pointers always
    // refer to the window opened last, so anything needed from an earlier one must be saved first.
    game::ChatCanvas* OpenChat() {
        engine::GameObject* window = Widget("Popup_Chat", nullptr);
        messages = Widget("Messages", window);
        input = MakeInput("Input", window);
        send = MakeButton("Send", window);
        close = MakeButton("Close", window);
        auto* chat = window->AddComponent<game::ChatCanvas>();
        chat->chatBoxRoot = messages;
        chat->chatInput = input;
        chat->sendButton = send;
        chat->closeButton = close;
        Frames(1);
        return chat;
    }

    // Reads the rows in child order, which is the order on screen. A row counts as red only if its
    // colour is exactly pure red, and a row whose name and text disagree fails the test.
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (engine::GameObject* row : messages->Children()) {
            auto* e = row->GetComponent<game::ChatBoxElement>();
            EXPECT_TRUE(e && row->ActiveInHierarchy());
            // The expectation above has already reported the missing component; skipping the row
            // avoids using a null pointer.
            if (!e) continue;
            bool red = e->userNameText->color == glm::vec4(1, 0, 0, 1);
            EXPECT_EQ(red, e->messageText->color == glm::vec4(1, 0, 0, 1)) << "name and text alike";
            out.push_back({e->userNameText->text, e->messageText->text, red});
        }
        return out;
    }

    // Returns as soon as the count matches, so it does not show that the count stays there. Tests
    // that care run more frames afterwards.
    bool WaitForLines(size_t n) {
        return RunUntil([&] { return messages->Children().size() == n; });
    }

    // Ann posts under her own id and name, which the service requires; the forgery cases show what
    // happens otherwise.
    void PostAsOther(const std::string& text) {
        ClientStatus status = other->Post(
            "US/chatMessage",
            Json{{"displayName", "Ann"}, {"senderUserId", other->Id()}, {"message", text}});
        ASSERT_TRUE(status.ok) << status.Message();
    }

    game::FirebaseManager* manager = nullptr;
    std::unique_ptr<OtherPlayer> other;
    engine::GameObject* messages = nullptr;
    engine::InputField* input = nullptr;
    engine::Button* send = nullptr;
    engine::Button* close = nullptr;
};

TEST_F(Chat, OpensOnTheSeventeenNewestThenShowsEachNewMessageLive) {
    // Twenty rows are enough for the 17 + 1 + 1 = 19 messages shown, so no row is taken over in
    // this test.
    MakePool(20);
    for (int i = 1; i <= 20; ++i)
        PostAsOther("m" + std::to_string(i));
    game::ChatCanvas* chat = OpenChat();
    ASSERT_TRUE(WaitForLines(17));
    Frames(10);
    std::vector<Line> expected;
    // Of twenty messages the newest 17 begin at 20 - 17 + 1 = 4, so m1 to m3 must not appear.
    for (int i = 4; i <= 20; ++i)
        expected.push_back({"Ann: ", "m" + std::to_string(i)});
    EXPECT_EQ(Lines(), expected);

    PostAsOther("live");
    ASSERT_TRUE(WaitForLines(18));
    EXPECT_EQ(Lines().back(), (Line{"Ann: ", "live"}));

    input->SetText("hello");
    send->Press();
    EXPECT_EQ(input->GetText(), "") << "the field is emptied";
    // The row comes only when the service reports the message back. A row added on sending as well
    // would show the message twice.
    EXPECT_EQ(messages->Children().size(), 18u) << "posting adds no row by itself";
    ASSERT_TRUE(WaitForLines(19));
    EXPECT_EQ(Lines().back(), (Line{"Me: ", "hello"}));
    EXPECT_EQ(chat->messagesReceived, 19);
}

TEST_F(Chat, DeveloperMessagesAreRedNameAndText) {
    MakePool(10);
    // Set before the window opens. Ann's account id marks her as the developer, not her name, and
    // her message was posted like any other.
    manager->developerID = other->Id();
    PostAsOther("from the developers");
    game::ChatCanvas* chat = OpenChat();
    ASSERT_TRUE(WaitForLines(1));
    chat->PostChatMessage("from a player");
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Ann: ", "from the developers", true},
                                          {"Me: ", "from a player", false}}));
}

TEST_F(Chat, ARowTakenOverByANewerMessageMovesToTheEnd) {
    // With five rows for eight messages, m6, m7 and m8 take over the rows of m1, m2 and m3 and
    // must move behind m5.
    MakePool(5);
    for (int i = 1; i <= 8; ++i)
        PostAsOther("m" + std::to_string(i));
    OpenChat();
    // Eight arrive, five rows show them: the newest five, oldest first.
    ASSERT_TRUE(RunUntil(
        [&] { return messages->Children().size() == 5 && Lines().back().message == "m8"; }));
    // The wait above also looks for m8 because five rows are already present once m5 has arrived.
    EXPECT_EQ(
        Lines(),
        (std::vector<Line>{
            {"Ann: ", "m4"}, {"Ann: ", "m5"}, {"Ann: ", "m6"}, {"Ann: ", "m7"}, {"Ann: ", "m8"}}));
}

TEST_F(Chat, AnEmptyFieldSendsNothing) {
    MakePool(5);
    game::ChatCanvas* chat = OpenChat();
    send->Press();
    // The second, real message gives the test something to wait for: once it has arrived, an
    // earlier empty one would have shown up too.
    input->SetText("after");
    send->Press();
    ASSERT_TRUE(WaitForLines(1));
    Settle();
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Me: ", "after"}}));
    EXPECT_EQ(chat->messagesReceived, 1);
}

TEST_F(Chat, ClosingReturnsTheRowsToThePoolAndSignsOut) {
    MakePool(5);
    PostAsOther("one");
    PostAsOther("two");
    game::ChatCanvas* chat = OpenChat();
    engine::GameObject* window = &chat->GetObject();
    ASSERT_TRUE(WaitForLines(2));
    // A copy taken before closing, since the rows leave the container and could not be found
    // through it afterwards.
    std::vector<engine::GameObject*> rows = messages->Children();
    close->Press();
    for (engine::GameObject* row : rows) {
        EXPECT_EQ(row->Parent(), nullptr);
        EXPECT_FALSE(row->ActiveSelf());
        EXPECT_FALSE(row->IsDestroyed()) << "the rows outlive the window";
    }
    EXPECT_TRUE(window->IsDestroyed());
    // Closing the window also ends the session, which is why the test signs in again before it
    // opens the next one.
    EXPECT_FALSE(manager->auth->SignedIn());
    Frames(2);

    // The pool serves the next window.
    ASSERT_TRUE(LoginPlayer(*manager, "Me"));
    OpenChat();
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Ann: ", "one"}, {"Ann: ", "two"}}));
}

TEST_F(Chat, OpeningSignedOutLogsTheRefusalAsAnError) {
    MakePool(5);
    // The window still opens without a session; the service refuses its request, which is logged
    // as an error and leaves the list without rows.
    manager->SignOut();
    OpenChat();
    ASSERT_TRUE(RunUntil([&] { return Logged("unauthenticated", engine::LogLevel::Error); }));
    EXPECT_TRUE(messages->Children().empty());
}

TEST_F(Chat, AMessageLackingAMemberShowsThatPartEmpty) {
    MakePool(5);
    game::ChatCanvas* chat = OpenChat();
    // The handler is called directly, so records that do not have the expected shape can be tried
    // without getting them past the service. Each still produces a row, with the colon in place.
    chat->HandleChildAdded({"-key", Json{{"displayName", "Old"}}});
    chat->HandleChildAdded({"-key2", Json("not an object")});
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Old: ", ""}, {": ", ""}}));
    EXPECT_EQ(
        game::ChatCanvas::Message::FromJson(R"({"message": "hi", "senderUserId": 5})").senderUserId,
        "");
}

// Needs no fixture, as no service or scene is involved. The exact text is compared, so the order
// of members and the lack of spaces both count.
TEST(ChatMessage, IsStoredWithItsMembersInOrder) {
    game::ChatCanvas::Message m{"Me", "id", "hi"};
    EXPECT_EQ(m.ToJson(), R"({"displayName":"Me","senderUserId":"id","message":"hi"})");
}

// One attempt to write in the player's place, and the HTTP status with which the service must turn
// it down.
struct ForgeryCase {
    const char* label;
    // What the third player tries, given the player's id and its own.
    std::function<ClientStatus(OtherPlayer& eve, const std::string& playerId)> attempt;
    unsigned status;
};

void PrintTo(const ForgeryCase& c, std::ostream* out) {
    *out << c.label;
}

class Forgery : public Chat, public ::testing::WithParamInterface<ForgeryCase> {};

TEST_P(Forgery, AThirdClientCannotWriteAsThePlayer) {
    const ForgeryCase& c = GetParam();
    MakePool(5);
    OtherPlayer eve(service->Url());
    // Eve is a properly registered player, so a refusal concerns what she may write and not a
    // missing sign-in.
    ASSERT_TRUE(eve.Register("Eve"));
    // The player's profile as uploaded.
    SetSaved("GoldCoin", "120");
    int announced = 0;
    manager->dataLoadSuccessEvent.Subscribe(this, [&] { ++announced; });
    // The upload has to finish before the attempt, or there would be no stored gold for the attack
    // to change and the later check would prove little.
    manager->UpdateData();
    ASSERT_TRUE(RunUntil([&] { return announced > 0; }));
    // Opened before the attempt, so a forged message that got through would appear as a live row.
    OpenChat();

    ClientStatus refused = c.attempt(eve, manager->User->userId);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.httpStatus, c.status) << refused.Message();

    // Nothing changed: the profile keeps its gold and the chat shows no forged message.
    Json gold;
    bool done = false;
    // Read back through the player's own connection, so the check does not depend on what Eve's
    // client believes it has written.
    manager->auth->GetValue("US/users/" + manager->User->userId + "/goldCoin",
                            [&](const ClientStatus&, const Json& v) {
                                gold = v;
                                done = true;
                            });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(gold, 120);
    // Nobody posts a genuine message in this test, so after a pause for late arrivals the list
    // must have no rows at all.
    Settle();
    EXPECT_TRUE(messages->Children().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, Forgery,
    ::testing::Values(
        ForgeryCase{"OneMemberOfTheProfile",
                    [](OtherPlayer& eve, const std::string& id) {
                        return eve.Write("US/users/" + id + "/goldCoin", 999999);
                    },
                    403},
        ForgeryCase{"TheWholeProfile",
                    [](OtherPlayer& eve, const std::string& id) {
                        return eve.Write("US/users/" + id, Json{{"goldCoin", 999999}});
                    },
                    403},
        ForgeryCase{"RemovingTheProfile",
                    [](OtherPlayer& eve, const std::string& id) {
                        // A null value stands for removal here, so deleting someone else's record
                        // is held to the same rule as changing it.
                        return eve.Write("US/users/" + id, Json());
                    },
                    403},
        ForgeryCase{"AMessageWithThePlayersId",
                    [](OtherPlayer& eve, const std::string& id) {
                        return eve.Post("US/chatMessage", Json{{"displayName", "Me"},
                                                               {"senderUserId", id},
                                                               {"message", "forged"}});
                    },
                    403},
        ForgeryCase{"AMessageWithThePlayersName",
                    [](OtherPlayer& eve, const std::string&) {
                        // The id is Eve's own and only the name is borrowed, so the service has to
                        // compare the name with the account as well as the id.
                        return eve.Post("US/chatMessage", Json{{"displayName", "Me"},
                                                               {"senderUserId", eve.Id()},
                                                               {"message", "forged"}});
                    },
                    403},
        ForgeryCase{"RewritingAMessage",
                    [](OtherPlayer& eve, const std::string&) {
                        // No message has been posted, so the key matches nothing; the refusal must
                        // be 403 all the same, not an answer about a missing entry.
                        return eve.Write("US/chatMessage/-AAAAAAAAAAAAAAAAAAA/message", "forged");
                    },
                    403}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace online_test
