// The game's client library against a running service: every completion arrives through Poll()
// on the calling thread, streams come back after a broken connection without losing or repeating
// a message, and the embedded service keeps its data in the game's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "server/client/Credential.h"
#include "server/client/EmbeddedService.h"
#include "server/client/ServiceClient.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

// Polls until `done` holds or five seconds pass; checks every completion ran on this thread.
template <class Condition>
bool PollUntil(ServiceClient& client, Condition done) {
    // The condition is tested before the first Poll, so one that already holds returns without
    // delivering anything. The second test, right after Poll, saves a last 10 ms sleep; 500 rounds
    // of 10 ms make the five seconds.
    for (int i = 0; i < 500 && !done(); ++i) {
        client.Poll();
        if (done()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Takes the id of the thread that constructs it, so it has to be created on the thread that will
// call Poll. The counter has no lock, because completions are expected on that same thread;
// wrongThread stays set once a single call came from elsewhere.
struct Recorder {
    std::thread::id mainThread = std::this_thread::get_id();
    int calls = 0;
    bool wrongThread = false;
    void Called() {
        ++calls;
        if (std::this_thread::get_id() != mainThread) wrongThread = true;
    }
};

// The record has no farmerNumber, so the 4 read back later in the test can only come from the
// separate write of that one member.
Json Profile(const std::string& name, const std::string& email, int gold) {
    return Json{{"displayName", name}, {"email", email},   {"food", 1},       {"gem", 2},
                {"goldCoin", gold},    {"minerNumber", 0}, {"population", 3}, {"soldierNumber", 1},
                {"waveLevel", 1},      {"idCode", 77}};
}

TEST(ClientTest, TheOnlineRoadThroughTheEmbeddedService) {
    TempFolder folder;
    EmbeddedService embedded;
    std::string error;
    ASSERT_TRUE(embedded.Start({folder.Path().string(), 0, "dev-id", "https://store"}, &error))
        << error;
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test.
    ASSERT_EQ(embedded.Url().rfind("http://127.0.0.1:", 0), 0u);
    // The credential file lies in the same folder as the service's data, so the sign-in after the
    // restart can load the same credential again.
    std::string credential = LoadOrCreateCredential((folder.Path() / "credential").string());

    ServiceClient client(embedded.Url());
    Recorder recorder;
    ClientStatus last;
    // Shared by nearly all completions below: it counts the call and overwrites last, so last is
    // the status of whichever request finished most recently.
    auto record = [&](const ClientStatus& status) {
        recorder.Called();
        last = status;
    };
    client.CreateAccount("kim@bulwark.game", credential,
                         [&](const ClientStatus& s, const AccountInfo&) { record(s); });
    EXPECT_EQ(recorder.calls, 0) << "nothing runs before Poll";
    // The waits compare with an exact count, so one request must finish before the next starts. If
    // one Poll delivered two completions, the count would jump over the awaited value and the wait
    // would time out.
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.calls == 1; }));
    ASSERT_TRUE(last.ok) << last.Message();
    EXPECT_TRUE(client.SignedIn());
    std::string id = client.CurrentAccountId();
    EXPECT_EQ(id.size(), 28u);

    client.SetDisplayName("Kim", [&](const ClientStatus& s, const AccountInfo&) { record(s); });
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.calls == 2; }));
    EXPECT_EQ(client.CurrentDisplayName(), "Kim");
    // The record first, then one member (two writes in flight may land in either order).
    client.SetRawJson("US/users/" + id, Profile("Kim", "kim@bulwark.game", 300).dump(), record);
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.calls == 3; }));
    client.SetValue("US/users/" + id + "/farmerNumber", 4, record);
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.calls == 4; }));
    EXPECT_TRUE(last.ok) << last.Message();

    std::vector<ChildEntry> chat;
    // Events of this stream also raise recorder.calls, so from here on the count no longer tells
    // which request has finished.
    client.SubscribeChildAdded("US/chatMessage", 17, [&](const ChildEntry& e) {
        recorder.Called();
        chat.push_back(e);
    });
    std::string pushed;
    client.Push("US/chatMessage",
                Json{{"displayName", "Kim"}, {"senderUserId", id}, {"message", "hi"}},
                [&](const ClientStatus& s, const std::string& key) {
                    record(s);
                    pushed = key;
                });
    // The event on the stream and the answer to Push may arrive in either order, so the wait asks
    // for both results instead of a number of calls.
    ASSERT_TRUE(PollUntil(client, [&] { return !chat.empty() && !pushed.empty(); }));
    EXPECT_EQ(chat[0].key, pushed);
    EXPECT_EQ(chat[0].value["message"], "hi");

    RankingInfo ranking;
    client.LoadRanking("US", "goldCoin", [&](const ClientStatus& s, const RankingInfo& r) {
        record(s);
        ranking = r;
    });
    Json profile;
    client.GetValue("US/users/" + id, [&](const ClientStatus& s, const Json& v) {
        record(s);
        profile = v;
    });
    std::vector<ChildEntry> children;
    client.QueryChildren("US/chatMessage", {"$key", 17},
                         [&](const ClientStatus& s, const std::vector<ChildEntry>& c) {
                             record(s);
                             children = c;
                         });
    ServiceConfig config;
    client.FetchConfig([&](const ClientStatus& s, const ServiceConfig& c) {
        record(s);
        config = c;
    });
    // Four requests are in flight together and may finish in any order. Each leaves a mark in its
    // own result, such as the non-empty developer id, and the wait ends when all four marks are
    // there.
    ASSERT_TRUE(PollUntil(client, [&] {
        return !ranking.rows.empty() && !profile.is_null() && !children.empty() &&
               !config.developerId.empty();
    }));
    EXPECT_EQ(ranking.rows[0].accountId, id);
    ASSERT_TRUE(ranking.me);
    // Only one account was created in this fresh folder, so it holds both the first row and rank
    // 1.
    EXPECT_EQ(ranking.me->rank, 1u);
    EXPECT_EQ(profile["farmerNumber"], 4);
    EXPECT_EQ(children.size(), 1u);
    EXPECT_EQ(config.storeLink, "https://store");

    // The count so far includes stream events, so the next two waits are relative to it.
    int before = recorder.calls;
    client.SignOut(record);
    // The client counts as signed out as soon as SignOut returns, before Poll has delivered the
    // completion.
    EXPECT_FALSE(client.SignedIn());
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.calls == before + 1; }));
    // The address is registered but the credential is newly made, so the refusal concerns the
    // credential.
    client.SignIn("kim@bulwark.game", NewCredential(),
                  [&](const ClientStatus& s, const AccountInfo&) { record(s); });
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.calls == before + 2; }));
    EXPECT_EQ(last.httpStatus, 401u);
    EXPECT_EQ(last.error, "invalid_credentials");
    EXPECT_FALSE(recorder.wrongThread);

    // The embedded service keeps its data in the game's folder across a restart.
    embedded.Stop();
    ASSERT_TRUE(embedded.Start({folder.Path().string(), 0, "dev-id", ""}, &error)) << error;
    ServiceClient again(embedded.Url());
    AccountInfo info;
    // last still holds the 401 from above, with ok false. Without this reset the wait below would
    // end at once, before the sign-in was answered.
    last = ClientStatus{};
    again.SignIn("kim@bulwark.game",
                 LoadOrCreateCredential((folder.Path() / "credential").string()),
                 [&](const ClientStatus& s, const AccountInfo& a) {
                     last = s;
                     info = a;
                 });
    // A refused sign-in ends the wait too, so it shows up as a wrong account id instead of using
    // up the five seconds.
    ASSERT_TRUE(PollUntil(again, [&] { return !info.accountId.empty() || !last.ok; }));
    EXPECT_EQ(info.accountId, id);
    EXPECT_EQ(info.displayName, "Kim");
}

TEST(ClientTest, FailuresAreReportedThroughPoll) {
    // A port nobody listens on.
    TempFolder folder;
    EmbeddedService embedded;
    ASSERT_TRUE(embedded.Start({folder.Path().string(), 0, "", ""}));
    // The URL is taken while the service runs and used after it has stopped, which gives a
    // well-formed address whose port was just closed.
    std::string url = embedded.Url();
    embedded.Stop();
    ServiceClient client(url);
    ClientStatus status;
    bool called = false;
    client.FetchConfig([&](const ClientStatus& s, const ServiceConfig&) {
        status = s;
        called = true;
    });
    ASSERT_TRUE(PollUntil(client, [&] { return called; }));
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.error, "network");
    // Without this reset the next wait would return at once and the status checked would still be
    // the one from FetchConfig.
    called = false;
    // The service is still stopped, so getting malformed_json and not network shows that the text
    // is refused before a connection matters. The error still arrives through Poll.
    client.SetRawJson("US/users/x", "{not json", [&](const ClientStatus& s) {
        status = s;
        called = true;
    });
    ASSERT_TRUE(PollUntil(client, [&] { return called; }));
    EXPECT_EQ(status.error, "malformed_json");
    // An unsupported scheme is the exception to reporting through Poll: the constructor throws, so
    // no client exists.
    EXPECT_THROW(ServiceClient("ftp://x"), std::invalid_argument);
}

TEST(ClientTest, CredentialFilesAreOwnerOnly) {
    TempFolder folder;
    // The folder "sub" does not exist yet, so the call has to create it along with the file.
    std::string path = (folder.Path() / "sub/credential").string();
    std::string first = LoadOrCreateCredential(path);
    EXPECT_EQ(first.size(), 43u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions:
    // read and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateCredential(path), first);
    // The content stays valid; only read permission for group and others is added, and that alone
    // must get the file refused.
    chmod(path.c_str(), 0644);
    EXPECT_THROW(LoadOrCreateCredential(path), std::runtime_error);
    std::string broken = (folder.Path() / "broken").string();
    {
        std::ofstream out(broken);
        out << "short\n";
    }
    // With the mode set right, the refusal below can only be due to the content.
    chmod(broken.c_str(), 0600);
    EXPECT_THROW(LoadOrCreateCredential(broken), std::runtime_error);
}

class ClientStreamTest : public ServiceFixture {};

TEST_P(ClientStreamTest, ASubscriptionComesBackAfterTheConnectionBreaks) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    ServiceClient client(service_->Url());
    // Long enough for the three posts below to be made while the client is disconnected.
    client.SetReconnectDelay(std::chrono::milliseconds(300));
    bool signedIn = false;
    client.SignIn(kim.email, kim.credential,
                  [&](const ClientStatus& s, const AccountInfo&) { signedIn = s.ok; });
    ASSERT_TRUE(PollUntil(client, [&] { return signedIn; }));
    std::vector<std::string> seen;
    int errors = 0;
    client.SubscribeChildAdded(
        "US/chatMessage", 17, [&](const ChildEntry& e) { seen.push_back(e.value["message"]); },
        [&](const ClientStatus&) { ++errors; });
    ASSERT_EQ(Http().Post("/v1/db/US/chatMessage", ChatMessage(kim, "first"), kim.token).status,
              201u);
    // The first message must have been seen before the streams are dropped, so that the client has
    // a position to resume from.
    ASSERT_TRUE(PollUntil(client, [&] { return seen.size() == 1; }));
    service_->DropStreams();
    // Posted while the client is away (it waits 300 ms before coming back).
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Http()
                      .Post("/v1/db/US/chatMessage", ChatMessage(kim, "missed" + std::to_string(i)),
                            kim.token)
                      .status,
                  201u);
    // Four is "first" plus the three missed messages. Waiting for them here means "after" is
    // posted only once the client has caught up.
    ASSERT_TRUE(PollUntil(client, [&] { return seen.size() == 4; }));
    ASSERT_EQ(Http().Post("/v1/db/US/chatMessage", ChatMessage(kim, "after"), kim.token).status,
              201u);
    ASSERT_TRUE(PollUntil(client, [&] { return seen.size() == 5; }));
    // Comparing the whole list checks order, loss and repetition together: rereading the last 17
    // children from the start would show "first" twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "missed0", "missed1", "missed2", "after"}));
    // At least one, since the number of failed attempts before the stream is back is not fixed.
    EXPECT_GE(errors, 1) << "the broken connection was reported";
}

BULWARK_ALL_BACKENDS(ClientStreamTest);

}  // namespace
}  // namespace bulwark::service::test
