// Live "children added" streams of the chat: backlog, live children, reconnects with
// Last-Event-ID, and several service instances sharing one PostgreSQL.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <set>
#include <thread>

#include "server/core/Clock.h"
#include "tests/server/support/PostgresCluster.h"
#include "tests/server/support/ProbeStorage.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

// Both paths name the same US/chatMessage list: posts and plain reads go to this one, and the
// other streams what was posted here, so a key returned by a post can be compared with an event
// id.
const std::string kChat = "/v1/db/US/chatMessage";
const std::string kStream = "/v1/events/US/chatMessage";

// Registers one player, Kim, before each test and gives the tests two helpers: Post adds a chat
// message and returns its key, Texts turns received events back into message texts. The fixtures
// derived from this one change a service setting by overriding Adjust and keep the same player and
// helpers.
class StreamTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        kim_ = Register(Http(), "kim@bulwark.game", "Kim");
    }
    // Uses EXPECT because GoogleTest's ASSERT macros return without a value and so do not compile
    // in a function that returns one. A refused post is recorded as a failure and the test goes
    // on.
    std::string Post(const std::string& text) {
        auto answer = Http().Post(kChat, ChatMessage(kim_, text), kim_.token);
        EXPECT_EQ(answer.status, 201u) << answer.body;
        return answer.Body()["key"];
    }
    // Keeps the order of the events, so comparing the result with a list checks order as well as
    // content. On the way it checks that each event is a child_added whose id equals the key
    // inside its data; a resume depends on that, since the id is what goes back as Last-Event-ID.
    static std::vector<std::string> Texts(const std::vector<SseEvent>& events) {
        std::vector<std::string> texts;
        for (auto& e : events) {
            Json data = Json::parse(e.data);
            EXPECT_EQ(data["key"], e.id);
            EXPECT_EQ(e.event, "child_added");
            texts.push_back(data["value"]["message"]);
        }
        return texts;
    }
    Player kim_;
};

TEST_P(StreamTest, SubscriberGetsTheLastChildrenThenLiveOnes) {
    for (int i = 0; i < 20; ++i)
        Post("m" + std::to_string(i));
    // %24 is the URL escape of the dollar sign, so the query asks for orderBy=$key.
    SseReader reader(Http().Port(), kStream + "?orderBy=%24key&limitToLast=17", kim_.token);
    ASSERT_EQ(reader.Status(), 200u);
    auto backlog = reader.Take(17);
    // Twenty messages m0 to m19 with a limit of 17 leave out the first 20 - 17 = 3, so the backlog
    // runs from m3 to m19, oldest first.
    std::vector<std::string> expected;
    for (int i = 3; i < 20; ++i)
        expected.push_back("m" + std::to_string(i));
    EXPECT_EQ(Texts(backlog), expected);
    Post("live1");
    Post("live2");
    EXPECT_EQ(Texts(reader.Take(2)), (std::vector<std::string>{"live1", "live2"}));
    // The stream is still open here, so an empty result means that nothing more arrived within 200
    // ms.
    EXPECT_FALSE(reader.Next(std::chrono::milliseconds(200))) << "nothing twice";
}

TEST_P(StreamTest, AReconnectWithLastEventIdGetsExactlyWhatItMissed) {
    for (int i = 0; i < 5; ++i)
        Post("before" + std::to_string(i));
    std::string lastSeen;
    {
        // The inner scope destroys this reader before the next posts, so they are made while the
        // subscriber is away.
        SseReader reader(Http().Port(), kStream + "?limitToLast=17", kim_.token);
        auto events = reader.Take(5);
        ASSERT_EQ(events.size(), 5u);
        // The third event is before2. The reader did receive before3 and before4, but the resume
        // names before2, so both have to come again.
        lastSeen = events[2].id;  // as if the connection broke after the third
    }
    for (int i = 0; i < 4; ++i)
        Post("while away" + std::to_string(i));
    SseReader again(Http().Port(), kStream + "?limitToLast=17", kim_.token, lastSeen);
    ASSERT_EQ(again.Status(), 200u);
    // Six children follow before2: the two left from the first batch and the four posted while
    // away. That is below the limit of 17, so none of them is cut off.
    EXPECT_EQ(Texts(again.Take(6)),
              (std::vector<std::string>{"before3", "before4", "while away0", "while away1",
                                        "while away2", "while away3"}));
    EXPECT_FALSE(again.Next(std::chrono::milliseconds(200)));
    // After the missed children the resumed stream has to carry on with live ones.
    Post("after");
    EXPECT_EQ(Texts(again.Take(1)), std::vector<std::string>{"after"});
}

TEST_P(StreamTest, SigningOutEndsTheStreamsOfThatSession) {
    // Signs the same account in a second time. The two tokens then stand for two sessions of one
    // account, which shows whether a sign-out ends streams by session or by account.
    auto other = Http().Post("/v1/sessions",
                             Json{{"email", kim_.email}, {"credential", kim_.credential}}, "");
    ASSERT_EQ(other.status, 200u);
    std::string otherToken = other.Body()["token"];
    SseReader signedOut(Http().Port(), kStream, kim_.token);
    SseReader stays(Http().Port(), kStream, otherToken);
    ASSERT_EQ(signedOut.Status(), 200u);
    ASSERT_EQ(stays.Status(), 200u);
    ASSERT_EQ(Http().Send("DELETE", "/v1/sessions/current", "", kim_.token).status, 204u);
    // Next returns nothing both when the time runs out and when the stream ends; Closed on the
    // next line tells the two apart.
    EXPECT_FALSE(signedOut.Next(std::chrono::milliseconds(2000)));
    EXPECT_TRUE(signedOut.Closed()) << "a signed-out token receives no more posts";
    auto posted = Http().Post(kChat, ChatMessage(kim_, "still here"), otherToken);
    ASSERT_EQ(posted.status, 201u);
    // This post comes after the sign-out, so its arrival proves that the second session's stream
    // outlived the first one's.
    auto events = stays.Take(1);
    ASSERT_EQ(events.size(), 1u) << "the account's other session keeps its stream";
    EXPECT_EQ(events[0].id, posted.Body()["key"]);
}

// Three threads post while four readers join one after another, so each reader's switch from
// backlog to live children can fall between posts. A child lost, repeated or out of order at that
// switch shows up as a difference from the list read from the chat at the end.
TEST_P(StreamTest, ChildrenPostedWhileJoiningArriveOnceAndInOrder) {
    for (int i = 0; i < 10; ++i)
        Post("old" + std::to_string(i));
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::vector<std::thread> posters;
    std::vector<Player> players;
    // The players are registered before the threads start, so the vector no longer changes while
    // the threads read it.
    for (int t = 0; t < 3; ++t)
        players.push_back(
            Register(Http(), "p" + std::to_string(t) + "@bulwark.game", "P" + std::to_string(t)));
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go out of scope.
        posters.emplace_back([&, t] {
            for (int i = 0; i < 15 && !stop; ++i) {
                auto answer = Http().Post(
                    kChat,
                    ChatMessage(players[t], "p" + std::to_string(t) + "-" + std::to_string(i)),
                    players[t].token);
                // Counts accepted posts only, so that a refused one does not upset the total
                // expected below.
                if (answer.status == 201) ++posted;
            }
        });
    }
    std::vector<std::unique_ptr<SseReader>> readers;
    for (int r = 0; r < 4; ++r) {
        // At most 10 + 3 * 15 = 55 children exist, far below the limit of 1000, so every reader is
        // due the complete list however early or late it joined.
        readers.push_back(
            std::make_unique<SseReader>(Http().Port(), kStream + "?limitToLast=1000", kim_.token));
        // Spaces the readers out so that they join at different moments of the posting.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Joined before the next ASSERT: that macro returns from the test on failure, and destroying a
    // thread that is still joinable ends the program.
    for (auto& poster : posters)
        poster.join();
    // Read after the last post has finished, so this list is complete, and its order is the one
    // each stream has to match.
    auto all = Http().Get(kChat + "?limitToLast=1000", kim_.token).Body()["children"];
    ASSERT_EQ(all.size(), 10u + static_cast<std::size_t>(posted.load()));
    for (auto& reader : readers) {
        auto events = reader->Take(all.size(), std::chrono::milliseconds(10000));
        ASSERT_EQ(events.size(), all.size());
        for (std::size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i].id, all[i]["key"]);
        // Having taken exactly as many events as there are children, a further one could only be a
        // repeat.
        EXPECT_FALSE(reader->Next(std::chrono::milliseconds(100)));
    }
}

TEST_P(StreamTest, StreamsRefuseBadRequests) {
    struct Case {
        std::string target;
        std::string token;
        std::string lastEventId;
        unsigned status;
    };
    // In order: no token, a token that belongs to no session, a list that cannot be streamed, an
    // unknown name in place of US, an order other than by key, and a Last-Event-ID that is not a
    // key. The last four carry a valid token, so their status comes from the request itself.
    const Case cases[] = {
        {kStream, "", "", 401},
        {kStream, NewCredential(), "", 401},
        {"/v1/events/US/users", kim_.token, "", 400},
        {"/v1/events/MARS/chatMessage", kim_.token, "", 404},
        {kStream + "?orderBy=message", kim_.token, "", 400},
        {kStream, kim_.token, "not-a-key", 400},
    };
    for (const auto& c : cases) {
        SseReader reader(Http().Port(), c.target, c.token, c.lastEventId);
        EXPECT_EQ(reader.Status(), c.status) << c.target;
    }
}

TEST_P(StreamTest, AnAccountHasAFewStreamsAtMost) {
    // The vector keeps the readers alive, and with them their connections; destroying a reader
    // closes its stream.
    std::vector<std::unique_ptr<SseReader>> open;
    for (int i = 0; i < settings_.streamsPerAccount; ++i) {
        open.push_back(std::make_unique<SseReader>(Http().Port(), kStream, kim_.token));
        ASSERT_EQ(open.back()->Status(), 200u) << i;
    }
    // One more than streamsPerAccount. With a limit of 4, for example, the loop opens streams 0 to
    // 3 and this fifth one gets 429.
    SseReader refused(Http().Port(), kStream, kim_.token);
    EXPECT_EQ(refused.Status(), 429u);
    Player lee = Register(Http(), "lee@bulwark.game", "Lee");
    // Lee gets a stream while Kim's places are all taken, so the count is kept per account and not
    // for the whole service.
    EXPECT_EQ(SseReader(Http().Port(), kStream, lee.token).Status(), 200u) << "per account";
    open.pop_back();  // closing one frees its place once the service notices
    unsigned status = 0;
    // Tries again every 20 ms, for about two seconds at least, because the service learns of the
    // closed connection with a delay. Each attempt is a temporary reader, closed at the end of its
    // statement.
    for (int i = 0; i < 100 && status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        status = SseReader(Http().Port(), kStream, kim_.token).Status();
    }
    EXPECT_EQ(status, 200u);
}

TEST_P(StreamTest, DroppedStreamsCanComeBack) {
    SseReader reader(Http().Port(), kStream, kim_.token);
    ASSERT_EQ(reader.Status(), 200u);
    std::string first = Post("one");
    ASSERT_EQ(reader.Take(1).size(), 1u);
    // Waits up to about a second for the service to count the stream as open, so that DropStreams
    // has a stream to end.
    for (int i = 0; i < 100 && service_->OpenStreams() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    service_->DropStreams();
    EXPECT_FALSE(reader.Next(std::chrono::milliseconds(2000)));
    EXPECT_TRUE(reader.Closed());
    // Posted while no reader is connected, so it can only arrive through the resume from the first
    // key.
    Post("two");
    SseReader back(Http().Port(), kStream, kim_.token, first);
    EXPECT_EQ(Texts(back.Take(1)), std::vector<std::string>{"two"});
}

// GoogleTest ties a TEST_P to the fixture it names. A derived fixture is a suite of its own: it
// needs its own line like this one, and it does not run the tests of StreamTest again.
BULWARK_ALL_BACKENDS(StreamTest);

// A subscriber whose queue cannot take a live child is dropped, and comes back with
// Last-Event-ID without losing it. (Here the queue takes no live child at all; the backlog, read
// from storage, is never dropped: a child posted before the stream has read its last page comes
// with the backlog.)
class SlowStreamTest : public StreamTest {
protected:
    void Adjust(Settings& s) override { s.streamQueueBytes = 1; }
};

TEST_P(SlowStreamTest, ASubscriberTooFarBehindIsDroppedAndComesBack) {
    std::string old = Post("old");
    SseReader reader(Http().Port(), kStream, kim_.token);
    auto backlog = reader.Take(1);
    ASSERT_EQ(backlog.size(), 1u);
    EXPECT_EQ(backlog[0].id, old);
    // received holds the last key that reached the reader and posted the last key sent. They
    // differ once a child has been dropped, and received is then the right place to resume from.
    std::string received = old;
    std::string posted;
    // How many children still come with the backlog depends on timing, hence a loop. If live0
    // arrives and live1 does not, the loop stops with received at live0 and posted at live1, and
    // the resume has to bring live1.
    for (int i = 0; i < 20; ++i) {
        posted = Post("live" + std::to_string(i));
        auto event = reader.Next(std::chrono::milliseconds(3000));
        if (!event) break;  // it came live, did not fit, and the stream was dropped
        EXPECT_EQ(event->id, posted) << "still in the backlog";
        received = event->id;
    }
    EXPECT_TRUE(reader.Closed());
    // Equal keys would mean that all 20 children arrived and none was dropped, which leaves
    // nothing to resume.
    ASSERT_NE(received, posted);
    SseReader back(Http().Port(), kStream, kim_.token, received);
    auto again = back.Take(1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, posted);
}

BULWARK_ALL_BACKENDS(SlowStreamTest);

// A resume names any old key: it gets what it missed, but no more than --resume-children
// children (the newest), never the whole history.
class ResumeLimitStreamTest : public StreamTest {
protected:
    void Adjust(Settings& s) override { s.resumeChildren = 5; }
};

TEST_P(ResumeLimitStreamTest, AResumeFromLongAgoGetsNoMoreThanTheLimit) {
    std::string first = Post("m0");
    for (int i = 1; i < 12; ++i)
        Post("m" + std::to_string(i));
    // Eleven children, m1 to m11, follow the named key. The resume limit of 5 keeps the newest
    // five, m7 to m11; limitToLast=3 does not shorten a resume.
    SseReader again(Http().Port(), kStream + "?limitToLast=3", kim_.token, first);
    ASSERT_EQ(again.Status(), 200u);
    // Asks for more than the five expected and so waits out the 1500 ms, which would let a sixth
    // child show itself.
    EXPECT_EQ(Texts(again.Take(12, std::chrono::milliseconds(1500))),
              (std::vector<std::string>{"m7", "m8", "m9", "m10", "m11"}));
    Post("after");
    EXPECT_EQ(Texts(again.Take(1)), std::vector<std::string>{"after"});
    // A new subscriber gets its limitToLast.
    SseReader fresh(Http().Port(), kStream + "?limitToLast=3", kim_.token);
    // Without a Last-Event-ID limitToLast applies: three of the thirteen children, the newest
    // being the one just posted. Asking for four shows that no more come.
    EXPECT_EQ(Texts(fresh.Take(4, std::chrono::milliseconds(1000))),
              (std::vector<std::string>{"m10", "m11", "after"}));
}

BULWARK_ALL_BACKENDS(ResumeLimitStreamTest);

// The backlog of a stream is read from storage a page at a time, the next page when the queue
// has drained to half its limit: a backlog many times the queue arrives whole, and a resume
// cannot make one connection hold the chat's history in memory.
class PagedBacklogStreamTest : public StreamTest {
protected:
    // Far above the 200000 children of the largest test, so the resume limit does not shorten the
    // backlog and paging alone is tested.
    void Adjust(Settings& s) override { s.resumeChildren = 1000000; }
    // Opens the storage through the probe, which lets the tests see how much the service reads at
    // once.
    StorageOpener Opener() override { return ProbedOpener(probe_); }
    // `count` chat messages, pushed from several threads as many players would.
    std::vector<std::string> Fill(int count) {
        // Sized in advance so that the threads can write without a lock: each writes to its own
        // elements, and the vector is never reallocated.
        std::vector<std::string> keys(static_cast<std::size_t>(count));
        std::string value = ChatMessage(kim_, "old news").dump();
        std::atomic<int> next{0};
        std::vector<std::thread> pushers;
        for (int t = 0; t < 32; ++t)
            pushers.emplace_back([&] {
                // next++ on the atomic hands each index to exactly one thread, and a thread stops
                // at the first index that is not below count. The children go straight into the
                // service's storage, without an HTTP request for each.
                for (int i = next++; i < count; i = next++)
                    keys[static_cast<std::size_t>(i)] =
                        service_->GetStorage().PushChild("US", "chatMessage", value, NowMs()).key;
            });
        for (auto& pusher : pushers)
            pusher.join();
        // Threads take an index and get a key in no fixed order, so the elements are not in key
        // order yet. The streams deliver by key, and sorting makes keys[i] the child expected in
        // place i.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    StorageProbe probe_;
};

class SmallQueueStreamTest : public PagedBacklogStreamTest {
protected:
    // Calls the base version first to keep its high resume limit; without that call a lower
    // default could cut the backlog short.
    void Adjust(Settings& s) override {
        PagedBacklogStreamTest::Adjust(s);
        s.streamQueueBytes = 8192;
    }
};

TEST_P(SmallQueueStreamTest, AResumeLargerThanTheQueueArrivesWholeAndInOrder) {
    std::string first = Post("first");
    std::vector<std::string> keys;
    // The padding alone makes 40 * 150 = 6000 bytes, and the JSON and event framing around each
    // message add to that. The padding also makes each child big enough for the queue's size to
    // limit how many fit in a page.
    for (int i = 0; i < 40; ++i)
        keys.push_back(Post(std::to_string(i) + std::string(150, 'x')));
    SseReader again(Http().Port(), kStream, kim_.token, first);
    ASSERT_EQ(again.Status(), 200u);
    auto backlog = again.Take(40, std::chrono::milliseconds(3000));
    ASSERT_EQ(backlog.size(), keys.size());
    for (std::size_t i = 0; i < backlog.size(); ++i)
        EXPECT_EQ(backlog[i].id, keys[i]);
    // A quarter of the 8192 byte queue is 2048 bytes, and for children of this size the test
    // allows no more than two in one read.
    EXPECT_LE(probe_.largestRead, 2u) << "a page is what fits in a quarter of the queue";
    std::string live = Post("live");
    auto next = again.Take(1);
    ASSERT_EQ(next.size(), 1u) << "the stream stays open for live children";
    EXPECT_EQ(next[0].id, live);
}

BULWARK_ALL_BACKENDS(SmallQueueStreamTest);

// A stream ends with its session: here sessions last two seconds.
class ShortSessionStreamTest : public StreamTest {
protected:
    // Short enough to wait for in a test, yet long enough to open the stream and receive one
    // message first.
    void Adjust(Settings& s) override { s.sessionSeconds = 2; }
};

TEST_P(ShortSessionStreamTest, AStreamEndsWhenItsSessionExpires) {
    SseReader reader(Http().Port(), kStream, kim_.token);
    ASSERT_EQ(reader.Status(), 200u);
    std::string live = Post("before the end");
    auto events = reader.Take(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, live);
    // Waits 4 seconds, longer than the 2 second session, so the expiry falls within the wait.
    // Nobody signs out here; time alone ends the stream.
    EXPECT_FALSE(reader.Next(std::chrono::milliseconds(4000)));
    EXPECT_TRUE(reader.Closed()) << "closed when the session expired";
    // Plain requests refuse the same token too, so the session itself is over and not just the
    // stream.
    EXPECT_EQ(Http().Get("/v1/accounts/me", kim_.token).status, 401u);
}

BULWARK_ALL_BACKENDS(ShortSessionStreamTest);

TEST_P(PagedBacklogStreamTest, ASlowSubscriberResumingFromTheFirstOf200000GetsThemAll) {
    auto keys = Fill(200000);
    // Reset after filling, so that only reads made from here on count towards the page size
    // checked below.
    probe_.largestRead = 0;
    // Optional so that the reader can be destroyed before the test ends, which the last check
    // needs.
    std::optional<SseReader> reader;
    reader.emplace(Http().Port(), kStream, kim_.token, keys.front());
    ASSERT_EQ(reader->Status(), 200u);
    // Children posted while the history is being read come after it, once.
    std::vector<std::string> live;
    std::size_t got = 0;
    bool inOrder = true;
    // The resume starts after keys[0], so 199999 children are due. got is the index of the last
    // key received: the first event is compared with keys[1], and the loop ends when got reaches
    // 199999.
    while (got + 1 < keys.size()) {
        auto event = reader->Next(std::chrono::milliseconds(10000));
        ASSERT_TRUE(event) << "after " << got << " children";
        // Gathered into one flag, so that a single lost child gives one failure and not one for
        // each child after it.
        inOrder = inOrder && event->id == keys[++got];
        // True at 50000, 100000 and 150000, which makes three live posts and three pauses.
        if (got % 50000 == 0) {
            // Slow: let the service's queue fill while the posts go on.
            live.push_back(Post("live" + std::to_string(got)));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    EXPECT_TRUE(inOrder);
    // The live children have newer keys than the whole history, so they have to follow it, in the
    // order they were posted.
    for (const auto& key : live) {
        auto event = reader->Next();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->id, key);
    }
    EXPECT_FALSE(reader->Next(std::chrono::milliseconds(200))) << "nothing twice";
    EXPECT_LE(probe_.largestRead, 256u) << "the history was read a page at a time";
    reader.reset();
    // The service notices the closed connection with a delay, so this polls for about two seconds
    // before the count is checked.
    for (int wait = 0; wait < 400 && service_->OpenStreams() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(service_->OpenStreams(), 0u) << "a closed stream lets go of its queue";
}

BULWARK_ALL_BACKENDS(PagedBacklogStreamTest);

// Two service instances sharing a new database of the shared PostgreSQL, both started.
struct TwoInstances {
    // The order of these members matters, as C++ initialises them from top to bottom: the settings
    // need the folder and the URL, and both services need the settings. Destruction runs the other
    // way, so the services are gone before their folder is removed.
    TempFolder folder;
    std::string url = SharedPostgres().CreateDatabase();
    Settings settings = TestSettings(url, folder);
    Service first{settings, &OpenAnyStorage};
    Service second{settings, &OpenAnyStorage};
    TwoInstances() {
        first.Start();
        second.Start();
    }
};

// Two service instances on one PostgreSQL: a message posted through one reaches the streams of
// the other, and sessions and rankings are shared.
TEST(SharedPostgresTest, InstancesShareChatSessionsAndRankings) {
    TwoInstances on;
    TestHttp a(on.first.Port()), b(on.second.Port());
    Player kim = Register(a, "kim@bulwark.game", "Kim");
    EXPECT_EQ(b.Get("/v1/accounts/me", kim.token).status, 200u)
        << "a session of one is known to the other";

    // Opened on the second instance while the post below goes to the first, so the event has to
    // cross from one to the other through the database.
    SseReader onSecond(on.second.Port(), kStream, kim.token);
    ASSERT_EQ(onSecond.Status(), 200u);
    auto posted = a.Post(kChat, ChatMessage(kim, "across"), kim.token);
    ASSERT_EQ(posted.status, 201u);
    auto events = onSecond.Take(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, posted.Body()["key"]);

    ASSERT_EQ(a.Put("/v1/db/US/users/" + kim.id, ProfileOf(kim, 4242), kim.token).status, 204u);
    Json ranking;
    // The other instance's ranking may lag behind the profile, so this polls for up to about two
    // seconds; "me" stays null until Kim appears in it.
    for (int i = 0; i < 200; ++i) {
        ranking = b.Get("/v1/rankings/US/goldCoin", kim.token).Body();
        if (!ranking["me"].is_null()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(ranking["me"].is_null());
    EXPECT_EQ(ranking["me"]["value"], 4242);
    // Kim is the only player in this new database, hence first place.
    EXPECT_EQ(ranking["me"]["rank"], 1);

    // Signing out through one ends the session's streams on the other.
    ASSERT_EQ(a.Send("DELETE", "/v1/sessions/current", "", kim.token).status, 204u);
    EXPECT_FALSE(onSecond.Next(std::chrono::milliseconds(3000)));
    EXPECT_TRUE(onSecond.Closed());
}

// Terminates the listening connections of the database at `url` (only those: the PostgreSQL
// server is shared by the tests running alongside); returns how many there were.
int CutListeningConnections(const std::string& url) {
    PGconn* admin = PQconnectdb(url.c_str());
    // PQconnectdb hands back a connection object even when connecting fails. It holds the error
    // message and still has to be released with PQfinish.
    if (PQstatus(admin) != CONNECTION_OK) {
        ADD_FAILURE() << PQerrorMessage(admin);
        PQfinish(admin);
        return 0;
    }
    // For an idle connection pg_stat_activity shows its last statement, so one that waits for
    // notifications is found by its LISTEN. The other conditions keep the query to this database
    // and leave out the connection it runs on.
    PGresult* cut = PQexec(admin,
                           "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                           "WHERE datname = current_database() AND query LIKE 'LISTEN%' "
                           "AND pid <> pg_backend_pid()");
    EXPECT_EQ(PQresultStatus(cut), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    // The query returns one row for each connection it tried to terminate, so the number of rows
    // is the count.
    int count = PQntuples(cut);
    PQclear(cut);
    PQfinish(admin);
    return count;
}

// An instance whose notification connection breaks catches up on what it missed once it is back.
TEST(SharedPostgresTest, AnInstanceCatchesUpAfterLosingItsNotifications) {
    TwoInstances on;
    TestHttp a(on.first.Port());
    Player kim = Register(a, "kim@bulwark.game", "Kim");
    SseReader onSecond(on.second.Port(), kStream, kim.token);
    ASSERT_EQ(onSecond.Status(), 200u);
    // Receiving this message first shows that news travels between the instances before the
    // connections are cut.
    ASSERT_EQ(a.Post(kChat, ChatMessage(kim, "before"), kim.token).status, 201u);
    ASSERT_EQ(onSecond.Take(1).size(), 1u);

    // Cut the two instances' listening connections, then post at once, while they are away.
    EXPECT_GE(CutListeningConnections(on.url), 2);
    auto missed = a.Post(kChat, ChatMessage(kim, "while cut off"), kim.token);
    ASSERT_EQ(missed.status, 201u);
    // Allows 10 seconds, because the second instance has to connect again before it can look for
    // what it missed.
    auto events = onSecond.Take(1, std::chrono::milliseconds(10000));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, missed.Body()["key"]);
    // Catching up once is not enough: this second post shows that the stream goes on receiving new
    // messages afterwards.
    ASSERT_EQ(a.Post(kChat, ChatMessage(kim, "after"), kim.token).status, 201u);
    auto later = onSecond.Take(1);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(Json::parse(later[0].data)["value"]["message"], "after");
    EXPECT_FALSE(onSecond.Next(std::chrono::milliseconds(300))) << "nothing twice";
}

// A sign-out through one instance while the other's notification connection is down still ends
// the session's streams on the other, once it is back: the notice of it was lost with the
// connection.
TEST(SharedPostgresTest, ASignOutMissedWhileCutOffStillEndsTheStreams) {
    TwoInstances on;
    TestHttp a(on.first.Port());
    Player kim = Register(a, "kim@bulwark.game", "Kim");
    // Lee stays signed in and serves as the comparison: catching up on the sign-out has to end
    // Kim's stream and leave this one open.
    Player lee = Register(a, "lee@bulwark.game", "Lee");
    SseReader kims(on.second.Port(), kStream, kim.token);
    SseReader lees(on.second.Port(), kStream, lee.token);
    ASSERT_EQ(kims.Status(), 200u);
    ASSERT_EQ(lees.Status(), 200u);
    ASSERT_EQ(a.Post(kChat, ChatMessage(kim, "before"), kim.token).status, 201u);
    // Both readers take the first message, so that afterwards an event for Kim would be a new one
    // and Lee's next event is the later post.
    ASSERT_EQ(kims.Take(1).size(), 1u);
    ASSERT_EQ(lees.Take(1).size(), 1u);

    EXPECT_GE(CutListeningConnections(on.url), 2);
    ASSERT_EQ(a.Send("DELETE", "/v1/sessions/current", "", kim.token).status, 204u);
    // No message is posted between the cut and this wait, so the stream has to end because of the
    // sign-out alone.
    EXPECT_FALSE(kims.Next(std::chrono::milliseconds(5000)));
    EXPECT_TRUE(kims.Closed()) << "a signed-out session's stream keeps receiving";
    ASSERT_EQ(a.Post(kChat, ChatMessage(lee, "after"), lee.token).status, 201u);
    auto later = lees.Take(1);
    ASSERT_EQ(later.size(), 1u) << "the streams of other sessions stay";
    EXPECT_EQ(Json::parse(later[0].data)["value"]["message"], "after");
}

}  // namespace
}  // namespace bulwark::service::test
