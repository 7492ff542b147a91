// Rate limits and locks: the building blocks with a clock of the test's own, and the service's
// answers (429 with Retry-After) on both backends.
#include <gtest/gtest.h>

#include "server/core/RateLimiter.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(TokenBucketsTest, ABurstThenASteadyRate) {
    TokenBuckets buckets(1.0, 3);
    auto t0 = LimitClock::time_point{} + seconds(100);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buckets.Take("a", t0), 0) << i;
    double wait = buckets.Take("a", t0);
    EXPECT_NEAR(wait, 1.0, 1e-6);
    EXPECT_EQ(buckets.Take("b", t0), 0) << "keys are separate";
    EXPECT_GT(buckets.Take("a", t0 + milliseconds(500)), 0);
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
    locks.Success("kim");
    locks.Failure("kim", t0);
    locks.Failure("kim", t0);
    EXPECT_EQ(locks.LockedFor("kim", t0), 0) << "a success starts the count again";
    locks.Failure("kim", t0);
    EXPECT_NEAR(locks.LockedFor("kim", t0 + seconds(10)), 50, 1e-6);
    EXPECT_EQ(locks.LockedFor("lee", t0), 0);
    EXPECT_EQ(locks.LockedFor("kim", t0 + seconds(61)), 0);
    // Failures far apart never add up to a lock.
    FailureLocks slow(2, seconds(60));
    slow.Failure("x", t0);
    slow.Failure("x", t0 + seconds(120));
    EXPECT_EQ(slow.LockedFor("x", t0 + seconds(120)), 0);
}

class LimitsTest : public ServiceFixture {
protected:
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
    auto locked = SignIn(kim, kim.credential);
    ExpectLimited(locked, "locked");
    EXPECT_GE(std::stoi(locked.headers.at("retry-after")), 100);
    EXPECT_EQ(SignIn(lee, lee.credential).status, 200u) << "other accounts are not locked";
}

TEST_P(LimitsTest, SignInsPerAddressAreLimited) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(SignIn(kim, kim.credential).status, 200u) << i;
    ExpectLimited(SignIn(kim, kim.credential), "rate_limited");
}

TEST_P(LimitsTest, RegistrationsPerAddressAreLimited) {
    for (int i = 0; i < 3; ++i)
        Register(Http(), "p" + std::to_string(i) + "@bulwark.game", "");
    auto refused = Http().Post(
        "/v1/accounts", Json{{"email", "late@bulwark.game"}, {"credential", NewCredential()}}, "");
    ExpectLimited(refused, "rate_limited");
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
    std::this_thread::sleep_for(milliseconds(1100));
    EXPECT_EQ(Http().Post(chat, ChatMessage(kim, "later"), kim.token).status, 201u);
}

BULWARK_ALL_BACKENDS(LimitsTest);

}  // namespace
}  // namespace bulwark::service::test
