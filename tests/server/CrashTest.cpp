// A service process killed (SIGKILL) in the middle of a write load loses no write it had
// acknowledged: every answered chat message and profile value is there after a restart.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

// Limits out of the way of the write load.
const std::vector<std::string> kLoadOptions = {
    "--db-threads",         "4",     "--registrations-per-hour", "1000000",
    "--registration-burst", "1000",  "--chat-per-second",        "100000",
    "--chat-burst",         "100000"};

class CrashTest : public testing::TestWithParam<Backend> {};

TEST_P(CrashTest, AcknowledgedWritesSurviveAKill) {
    TempFolder folder;
    std::string url = NewDatabaseUrl(GetParam(), folder);
    std::string secret = (folder.Path() / "secret").string();
    auto server = std::make_unique<ServerProcess>(BULWARK_SERVER_EXE, url, secret, kLoadOptions);
    TestHttp http(server->Port());

    constexpr int kWriters = 6;
    std::vector<Player> players;
    for (int i = 0; i < kWriters; ++i)
        players.push_back(
            Register(http, "w" + std::to_string(i) + "@bulwark.game", "W" + std::to_string(i)));

    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> ackedChat;  // key, text
    std::vector<std::int64_t> ackedGold(kWriters, -1);
    std::atomic<int> acks{0};
    std::atomic<bool> stop{false};
    auto write = [&](const Player& p, int w) {
        for (std::int64_t n = 1; !stop && n < 100000; ++n) {
            if (w % 2 == 0) {
                std::string text = p.name + "-" + std::to_string(n);
                auto answer = http.Post("/v1/db/US/chatMessage", ChatMessage(p, text), p.token);
                if (answer.status != 201) return;  // the server is gone
                std::lock_guard lock(mutex);
                ackedChat.emplace_back(answer.Body()["key"], text);
            } else {
                auto answer = http.Put("/v1/db/US/users/" + p.id + "/goldCoin", n, p.token);
                if (answer.status != 204) return;
                std::lock_guard lock(mutex);
                ackedGold[w] = n;
            }
            ++acks;
        }
    };
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const Player& p = players[w];
            try {
                write(p, w);
            } catch (const std::exception&) {
                // Connecting fails once the server is gone.
            }
        });
    }
    for (int i = 0; i < 2000 && acks < 150; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server->Kill();  // in the middle of the writes
    stop = true;
    for (auto& t : writers)
        t.join();

    server = std::make_unique<ServerProcess>(BULWARK_SERVER_EXE, url, secret, kLoadOptions);
    TestHttp after(server->Port());
    const Player& reader = players[0];
    auto children =
        after.Get("/v1/db/US/chatMessage?limitToLast=1000", reader.token).Body()["children"];
    std::map<std::string, std::string> stored;
    for (auto& child : children)
        stored[child["key"]] = child["value"]["message"];
    ASSERT_FALSE(ackedChat.empty());
    for (auto& [key, text] : ackedChat) {
        ASSERT_TRUE(stored.count(key)) << "acknowledged message " << text << " is lost";
        EXPECT_EQ(stored[key], text);
    }
    for (int w = 1; w < kWriters; w += 2) {
        ASSERT_GT(ackedGold[w], 0);
        auto value = after.Get("/v1/db/US/users/" + players[w].id + "/goldCoin", reader.token)
                         .Body()["value"];
        // The last acknowledged value, or one written after it whose answer never came.
        EXPECT_GE(value.get<std::int64_t>(), ackedGold[w]);
    }
}

BULWARK_ALL_BACKENDS(CrashTest);

}  // namespace
}  // namespace bulwark::service::test
