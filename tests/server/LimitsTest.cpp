// Rate limits and locks: the building blocks with a clock of the test's own, and the service's
// answers (429 with Retry-After) on both backends.
#include <gtest/gtest.h>

#include <thread>

#include "server/core/Api.h"
#include "server/core/RateLimiter.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Two tests drive TokenBuckets and FailureLocks directly, passing every time point by hand so that
// nothing has to wait. The others run a service with small limits set in Adjust, use a limit up
// and check how the next request is answered. LimitsTest goes through the HTTP client, LockoutTest
// hands requests straight to the Api so it can choose the client address, and ConnectionLimitsTest
// opens raw connections. The service tests run on real time, so the order and pace of their
// requests matter.
TEST(TokenBucketsTest, ABurstThenASteadyRate) {
    TokenBuckets buckets(1.0, 3);
    auto t0 = LimitClock::time_point{} + seconds(100);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buckets.Take("a", t0), 0) << i;
    // Take returns the seconds still to wait, or 0 when a token was there. The bucket is empty and
    // fills at 1.0 a second, so the next token is one second away.
    double wait = buckets.Take("a", t0);
    EXPECT_NEAR(wait, 1.0, 1e-6);
    EXPECT_EQ(buckets.Take("b", t0), 0) << "keys are separate";
    EXPECT_GT(buckets.Take("a", t0 + milliseconds(500)), 0);
    // Refused takes cost nothing: after 1.6 s the bucket holds 1.6 tokens, this take leaves 0.6,
    // and the next one at the same instant is refused.
    EXPECT_EQ(buckets.Take("a", t0 + milliseconds(1600)), 0);
    EXPECT_GT(buckets.Take("a", t0 + milliseconds(1600)), 0);
    // A long pause refills only up to the burst.
    auto later = t0 + seconds(3600);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buckets.Take("a", later), 0);
    EXPECT_GT(buckets.Take("a", later), 0);
}

TEST(FailureLocksTest, RepeatedFailuresLockForAWhile) {
    FailureLocks locks(3, seconds(60));
    auto t0 = LimitClock::time_point{} + seconds(1000);
    locks.Failure("kim", t0);
    locks.Failure("kim", t0);
    EXPECT_EQ(locks.LockedFor("kim", t0), 0);
    // Two failures are counted by now. Without the reset the next one would be the third and lock
    // the name.
    locks.Success("kim");
    locks.Failure("kim", t0);
    locks.Failure("kim", t0);
    EXPECT_EQ(locks.LockedFor("kim", t0), 0) << "a success starts the count again";
    locks.Failure("kim", t0);
    // The third failure came at t0, so ten seconds later 50 of the 60 remain.
    EXPECT_NEAR(locks.LockedFor("kim", t0 + seconds(10)), 50, 1e-6);
    EXPECT_EQ(locks.LockedFor("lee", t0), 0);
    EXPECT_EQ(locks.LockedFor("kim", t0 + seconds(61)), 0);
    // Failures far apart never add up to a lock.
    FailureLocks slow(2, seconds(60));
    slow.Failure("x", t0);
    // Two failures would reach this limit of two, but 120 s lie between them, twice the 60 s
    // period.
    slow.Failure("x", t0 + seconds(120));
    EXPECT_EQ(slow.LockedFor("x", t0 + seconds(120)), 0);
}

class LimitsTest : public ServiceFixture {
protected:
    // The sign-in burst of 8 stays above the 3 failures that lock, so the lock test, with five
    // sign-ins, meets the lock and not the rate limit.
    void Adjust(Settings& s) override {
        s.limits.signInFailuresBeforeLock = 3;
        s.limits.signInLockSeconds = 120;
        s.limits.signInPerMinute = 60;
        s.limits.signInBurst = 8;
        s.limits.registrationsPerHour = 1;
        s.limits.registrationBurst = 3;
        s.limits.chatPerSecond = 1;
        s.limits.chatBurst = 3;
    }
    // A gtest ASSERT leaves by a plain return, so the helper must be void. The return ends only
    // this helper, not the calling test, and keeps at() from running without the header.
    static void ExpectLimited(const TestResponse& answer, const std::string& error) {
        EXPECT_EQ(answer.status, 429u) << answer.body;
        EXPECT_EQ(answer.Error(), error);
        ASSERT_TRUE(answer.headers.count("retry-after")) << answer.body;
        EXPECT_GE(std::stoi(answer.headers.at("retry-after")), 1);
    }
    TestResponse SignIn(const Player& p, const std::string& credential) {
        return Http().Post("/v1/sessions", Json{{"email", p.email}, {"credential", credential}},
                           "");
    }
};

TEST_P(LimitsTest, AnAccountIsLockedAfterRepeatedFailedSignIns) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    Player lee = Register(Http(), "lee@bulwark.game", "Lee");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SignIn(kim, NewCredential()).status, 401u);
    // The right credential is refused too, so it is the lock that answers here.
    auto locked = SignIn(kim, kim.credential);
    ExpectLimited(locked, "locked");
    // The lock lasts 120 s; the other 20 allow for the time since the third failure.
    EXPECT_GE(std::stoi(locked.headers.at("retry-after")), 100);
    EXPECT_EQ(SignIn(lee, lee.credential).status, 200u) << "other accounts are not locked";
}

TEST_P(LimitsTest, SignInsPerAddressAreLimited) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(SignIn(kim, kim.credential).status, 200u) << i;
    // At 60 a minute a token comes back about every second, so the ninth sign-in has to follow the
    // first eight closely to find the bucket empty.
    ExpectLimited(SignIn(kim, kim.credential), "rate_limited");
}

TEST_P(LimitsTest, RegistrationsPerAddressAreLimited) {
    for (int i = 0; i < 3; ++i)
        Register(Http(), "p" + std::to_string(i) + "@bulwark.game", "");
    auto refused = Http().Post(
        "/v1/accounts", Json{{"email", "late@bulwark.game"}, {"credential", NewCredential()}}, "");
    ExpectLimited(refused, "rate_limited");
    // At one registration an hour the next token is nearly 3600 s away, so sixty is a loose lower
    // bound.
    EXPECT_GE(std::stoi(refused.headers.at("retry-after")), 60);
}

TEST_P(LimitsTest, ChatTakesOneMessageASecondWithASmallBurst) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    const std::string chat = "/v1/db/US/chatMessage";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Http().Post(chat, ChatMessage(kim, "hi"), kim.token).status, 201u);
    ExpectLimited(Http().Post(chat, ChatMessage(kim, "too fast"), kim.token), "rate_limited");
    auto stored = Http().Get(chat + "?limitToLast=100", kim.token).Body()["children"];
    EXPECT_EQ(stored.size(), 3u) << "a refused message is not stored";
    // At one message a second, 1.1 s bring back just over one token.
    std::this_thread::sleep_for(milliseconds(1100));
    EXPECT_EQ(Http().Post(chat, ChatMessage(kim, "later"), kim.token).status, 201u);
}

BULWARK_ALL_BACKENDS(LimitsTest);

// The sign-in address is public (made from the display name): failures from one client address
// must never lock the account's owner out on another.
class LockoutTest : public ServiceFixture {
protected:
    void Adjust(Settings& s) override {
        s.limits.signInFailuresBeforeLock = 3;
        s.limits.signInLockSeconds = 120;
    }
    // Calls the Api without a socket: clientAddress is then a plain field, and one test can speak
    // for two addresses.
    HttpResponse SignIn(const std::string& email, const std::string& credential,
                        const std::string& from) {
        HttpRequest request;
        request.method = "POST";
        request.target = "/v1/sessions";
        request.contentType = "application/json";
        request.body = Json{{"email", email}, {"credential", credential}}.dump();
        request.clientAddress = from;
        return service_->GetApi().Handle(request);
    }
    static std::string ErrorOf(const HttpResponse& answer) {
        // With exceptions off, text that is not JSON gives a discarded value, which is no object,
        // so the result is an empty string instead of a throw.
        Json body = Json::parse(answer.body, nullptr, false);
        return body.is_object() ? body.value("error", "") : "";
    }
};

TEST_P(LockoutTest, NoOneLocksAPlayerOutFromAnotherAddress) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    Player lee = Register(Http(), "lee@bulwark.game", "Lee");
    const std::string attacker = "127.0.0.66", owner = "127.0.0.77";
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i)
            SignIn(kim.email, NewCredential(), attacker);
        auto locked = SignIn(kim.email, kim.credential, attacker);
        EXPECT_EQ(locked.status, 429u);
        // A rate limit also answers 429; only the error code tells the two apart.
        EXPECT_EQ(ErrorOf(locked), "locked") << "the attacker's address is locked for this account";
        auto own = SignIn(kim.email, kim.credential, owner);
        EXPECT_EQ(own.status, 200u) << own.body;
    }
    EXPECT_EQ(SignIn(lee.email, lee.credential, attacker).status, 200u)
        << "three failures on one account lock only that pair";
    // Failing on many accounts locks the address for all of them, still not the accounts.
    for (int i = 0; i < 12; ++i)
        SignIn("guess" + std::to_string(i) + "@bulwark.game", NewCredential(), attacker);
    // Each guessed name was tried once, below the three that lock a pair, and lee has no failure
    // here, so this refusal comes from failures counted over the whole address.
    auto locked = SignIn(lee.email, lee.credential, attacker);
    EXPECT_EQ(locked.status, 429u);
    EXPECT_EQ(ErrorOf(locked), "locked");
    EXPECT_EQ(SignIn(lee.email, lee.credential, owner).status, 200u);
}

BULWARK_ALL_BACKENDS(LockoutTest);

// Connections hold descriptors: a few clients must not be able to take them all.
class ConnectionLimitsTest : public ServiceFixture {
protected:
    void Adjust(Settings& s) override {
        s.maxConnections = 5;
        s.connectionsPerAddress = 3;
        s.headerSeconds = 1;
    }
    static std::string StatusLine(const std::string& answer) {
        return answer.substr(0, answer.find("\r\n"));
    }
};

TEST_P(ConnectionLimitsTest, ConnectionsAreCappedPerAddressAndInTotal) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawConnection>(Http().Port(), "127.0.0.2"));
    // A finished connect does not mean the server has counted it, so the pause gives it time. The
    // held connections send nothing, so the pauses must also stay well inside the one-second
    // header time, or places would come free early.
    std::this_thread::sleep_for(milliseconds(100));
    RawConnection fourth(Http().Port(), "127.0.0.2");
    std::string refused = fourth.Read(milliseconds(500));
    EXPECT_EQ(StatusLine(refused), "HTTP/1.1 429 Too Many Requests") << refused;
    EXPECT_NE(refused.find("too_many_connections"), std::string::npos);
    for (int i = 0; i < 2; ++i)
        held.push_back(std::make_unique<RawConnection>(Http().Port(), "127.0.0.3"));
    std::this_thread::sleep_for(milliseconds(100));
    // This address holds no connection and 3 + 2 places are taken, so only the total of five can
    // refuse it.
    RawConnection full(Http().Port(), "127.0.0.4");
    std::string busy = full.Read(milliseconds(500));
    EXPECT_EQ(StatusLine(busy), "HTTP/1.1 503 Service Unavailable") << busy;
    EXPECT_NE(busy.find("service_busy"), std::string::npos);
    held.clear();
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(Http().Get("/v1/health", "").status, 200u) << "closed connections free their places";
}

TEST_P(ConnectionLimitsTest, AConnectionThatSendsNothingIsClosedWithinTheHeaderTime) {
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int i = 0; i < 3; ++i)
        silent.push_back(std::make_unique<RawConnection>(Http().Port()));
    // Another address, since the silent three fill the cap of theirs; four connections stay under
    // the total of five.
    RawConnection slow(Http().Port(), "127.0.0.5");
    slow.Send("GET /v1/health HTTP/1.1\r\nHost: x\r\n");  // and never the end of the header
    auto started = std::chrono::steady_clock::now();
    for (auto& connection : silent) {
        connection->Read(milliseconds(3000));
        EXPECT_TRUE(connection->Closed());
    }
    slow.Read(milliseconds(3000));
    EXPECT_TRUE(slow.Closed());
    // The header times run side by side, so all four end after about one second. One after another
    // they would need about four, and a single read that waits its full 3 s breaks the bound as
    // well.
    EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(2500));
    EXPECT_EQ(Http().Get("/v1/health", "").status, 200u);
}

BULWARK_ALL_BACKENDS(ConnectionLimitsTest);

}  // namespace
}  // namespace bulwark::service::test
