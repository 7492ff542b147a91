// Accounts, the cloud database and its access rules through the HTTP API, on both backends.
#include <gtest/gtest.h>

#include <thread>

#include "server/core/Validation.h"
#include "tests/server/support/PostgresCluster.h"
#include "tests/server/support/ProbeStorage.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

// Drives a running service over HTTP and checks the status, the error name and what is stored
// afterwards. The first fixture gives each of its tests two registered players whose profiles hold
// 500 and 700 goldCoin, and many later expectations rest on those numbers. Tests of refused
// requests read the state first, send the requests, then read again and compare. The second
// fixture puts a probe into the storage, so that a test can take it away, slow its writes or count
// whole-node reads while the service runs. The last two tests build their own service, one for the
// request log and one for a database that is paused and resumed.
class ServiceTest : public ServiceFixture {
protected:
    // The base set-up comes first because registering already talks to the service. The profiles
    // are written with ASSERT, so a failure here keeps the test body from running on missing data.
    void SetUp() override {
        ServiceFixture::SetUp();
        kim_ = Register(Http(), "kim@bulwark.game", "Kim");
        lee_ = Register(Http(), "lee@bulwark.game", "Lee");
        ASSERT_EQ(Http().Put(UserPath(kim_), ProfileOf(kim_, 500), kim_.token).status, 204u);
        ASSERT_EQ(Http().Put(UserPath(lee_), ProfileOf(lee_, 700), lee_.token).status, 204u);
    }
    static std::string UserPath(const Player& p) { return "/v1/db/US/users/" + p.id; }
    // Reads with Kim's token whoever owns the target, which works because a signed-in player may
    // read other profiles. The status is not looked at, so a refused read shows up as an
    // unexpected body.
    Json Read(const std::string& target) const { return Http().Get(target, kim_.token).Body(); }
    std::size_t ChatCount() const {
        // 1000 is the largest limit the service takes (1001 is a bad_query), so this counts
        // correctly up to 1000 messages. The tests here store 21 at most.
        return Read("/v1/db/US/chatMessage?limitToLast=1000")["children"].size();
    }

    Player kim_;
    Player lee_;
};

TEST_P(ServiceTest, AccountsSignInAndOut) {
    EXPECT_EQ(kim_.id.size(), kAccountIdLength);
    // These are the characters of URL-safe base64. An id becomes a path segment, and escaped
    // segments are refused, so it has to fit into a path as it stands.
    EXPECT_EQ(kim_.id.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_NE(kim_.id, lee_.id);

    // The address differs from Kim's in case only, and the credential is new, so the 409 can come
    // from nothing but a comparison of addresses that ignores case.
    auto again = Http().Post(
        "/v1/accounts", Json{{"email", "KIM@bulwark.game"}, {"credential", NewCredential()}}, "");
    EXPECT_EQ(again.status, 409u);
    EXPECT_EQ(again.Error(), "email_taken");

    auto wrong = Http().Post("/v1/sessions",
                             Json{{"email", kim_.email}, {"credential", NewCredential()}}, "");
    EXPECT_EQ(wrong.status, 401u);
    EXPECT_EQ(wrong.Error(), "invalid_credentials");
    // The credential is a real one, Kim's, under an address nobody registered. The answer has to
    // match the one for a wrong credential, or it would tell a stranger which addresses have
    // accounts.
    auto unknown = Http().Post(
        "/v1/sessions", Json{{"email", "who@bulwark.game"}, {"credential", kim_.credential}}, "");
    EXPECT_EQ(unknown.status, 401u);
    EXPECT_EQ(unknown.Error(), "invalid_credentials") << "unknown and wrong look the same";

    auto signIn = Http().Post("/v1/sessions",
                              Json{{"email", kim_.email}, {"credential", kim_.credential}}, "");
    ASSERT_EQ(signIn.status, 200u);
    std::string second = signIn.Body()["token"];
    // Signing in opens a further session beside the one from registration, so Kim holds two valid
    // tokens from here on. The sign-out below depends on that.
    EXPECT_NE(second, kim_.token);
    EXPECT_EQ(signIn.Body()["displayName"], "Kim");
    auto me = Http().Get("/v1/accounts/me", second);
    ASSERT_EQ(me.status, 200u);
    EXPECT_EQ(me.Body()["accountId"], kim_.id);

    // The session that ends is the one whose token is sent with the request, so the second token
    // stops working while the first still answers 200.
    EXPECT_EQ(Http().Send("DELETE", "/v1/sessions/current", "", second).status, 204u);
    EXPECT_EQ(Http().Get("/v1/accounts/me", second).status, 401u);
    EXPECT_EQ(Http().Get("/v1/accounts/me", kim_.token).status, 200u) << "other sessions stay";
}

TEST_P(ServiceTest, DisplayNamesFollowTheRegistrationRules) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The limit is six characters, not bytes: the six Korean letters take 18 bytes and pass, while
    // "abcdefg" fails. The doubled backslashes send JSON escapes, which the service decodes to a
    // real tab and newline. The refused spaces include zero-width, ideographic and no-break ones.
    // In the last row 0xC3 opens a two-byte sequence that 0x28 cannot continue. Row order matters:
    // the check after the loop expects the last accepted row, "abcdef".
    const Case cases[] = {
        {"Park", true},
        {"여섯글자이름", true},
        {"Иван", true},
        {"abcdef", true},
        {"abcdefg", false},
        {"", false},
        {"two words", false},
        {"tab\\tx", false},
        {"line\\n", false},
        {"zw\u200Bsp", false},
        {"\u3000", false},
        {"nb\u00A0sp", false},
        {std::string("\xC3\x28", 2), false},
    };
    for (const auto& c : cases) {
        // Written by hand: the JSON library refuses to write malformed UTF-8.
        auto answer = Http().Send("PUT", "/v1/accounts/me/displayName",
                                  "{\"displayName\":\"" + c.name + "\"}", lee_.token);
        if (c.accepted) {
            EXPECT_EQ(answer.status, 200u) << c.name << " " << answer.body;
            EXPECT_EQ(answer.Body()["displayName"], c.name);
        } else {
            EXPECT_EQ(answer.status, 400u) << c.name;
            // Malformed UTF-8 is already refused as malformed JSON.
            EXPECT_TRUE(answer.Error() == "invalid_value" || answer.Error() == "malformed_json")
                << c.name << answer.body;
        }
    }
    EXPECT_EQ(Http().Get("/v1/accounts/me", lee_.token).Body()["displayName"], "abcdef")
        << "refused names leave the last accepted one";
}

TEST_P(ServiceTest, AccessRulesRefuseAndChangeNothing) {
    std::string forged = NewCredential();  // well-formed, unknown token
    struct Case {
        const char* what;
        std::string method;
        std::string target;
        Json body;
        std::string token;
        unsigned status;
    };
    const std::string chat = "/v1/db/US/chatMessage";
    // 401 means the token identifies nobody, 403 that a known player may not do this. Writing a
    // wrong display name into one's own profile is a 400, since the path is allowed and only the
    // value is bad; in chat the same lie is a 403. The rewritten chat key belongs to no stored
    // message and is refused all the same. A PUT of null is a removal, so it must obey the owner
    // rule too.
    const Case cases[] = {
        {"another's profile", "PUT", UserPath(lee_), ProfileOf(kim_, 9), kim_.token, 403},
        {"another's member", "PUT", UserPath(lee_) + "/goldCoin", 1, kim_.token, 403},
        {"removing another's profile", "PUT", UserPath(lee_), nullptr, kim_.token, 403},
        {"the users node", "PUT", "/v1/db/US/users", Json::object(), kim_.token, 403},
        {"the region", "PUT", "/v1/db/US", Json::object(), kim_.token, 403},
        {"rewriting chat", "PUT", chat + "/-AAAAAAAAAAAAAAAAAAA", ChatMessage(kim_, "x"),
         kim_.token, 403},
        {"pushing a profile", "POST", "/v1/db/US/users", ProfileOf(kim_, 1), kim_.token, 403},
        {"chat as another", "POST", chat, ChatMessage(lee_, "hi"), kim_.token, 403},
        {"chat under another's name", "POST", chat,
         Json{{"displayName", "Lee"}, {"senderUserId", kim_.id}, {"message", "hi"}}, kim_.token,
         403},
        {"profile with another's name", "PUT", UserPath(kim_), ProfileOf(lee_, 1), kim_.token, 400},
        {"no token", "PUT", UserPath(kim_), ProfileOf(kim_, 1), "", 401},
        {"forged token", "PUT", UserPath(kim_), ProfileOf(kim_, 1), forged, 401},
        {"malformed token", "PUT", UserPath(kim_), ProfileOf(kim_, 1), "abc", 401},
        {"reading without a token", "GET", UserPath(kim_), nullptr, "", 401},
        {"reading a whole region", "GET", "/v1/db/US", nullptr, kim_.token, 403},
    };
    // Taken before the first refused request. The whole answers are compared later, so a change to
    // any member would show, not just to the one a case aimed at.
    Json kimBefore = Read(UserPath(kim_));
    Json leeBefore = Read(UserPath(lee_));
    for (const auto& c : cases) {
        // A null body dumps as the text null, which is how a removal is written. A GET is sent
        // without a body instead.
        std::string body = c.method == "GET" ? "" : c.body.dump();
        auto answer = Http().Send(c.method, c.target, body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // Each refusal must carry both an error name for programs and a detail text for people,
        // whichever rule refused it.
        EXPECT_FALSE(answer.Error().empty()) << c.what;
        EXPECT_FALSE(answer.Body()["detail"].get<std::string>().empty()) << c.what;
    }
    EXPECT_EQ(Read(UserPath(kim_)), kimBefore);
    EXPECT_EQ(Read(UserPath(lee_)), leeBefore);
    // The set-up posts no chat, so a single accepted message from the table would make this count
    // non-zero.
    EXPECT_EQ(ChatCount(), 0u);
}

TEST_P(ServiceTest, MalformedRequestsGetClearErrorsAndChangeNothing) {
    struct Case {
        const char* what;
        std::string method;
        std::string target;
        std::string body;
        unsigned status;
        std::string error;
    };
    const std::string own = UserPath(kim_);
    // Each case is sent with Kim's valid token, mostly to her own record, so that missing rights
    // are not the reason for an answer. An unknown member is a 400 inside a body but a 404 as a
    // path. The oversized body is 5008 bytes and also has an unknown member, so its 413 shows that
    // size is judged before content. Limits run from 1 to 1000, hence 0 and 1001. The query on a
    // write comes with a valid body, which leaves the query as the only fault.
    const Case cases[] = {
        {"broken JSON", "PUT", own, "{\"gem\":", 400, "malformed_json"},
        {"empty body", "PUT", own + "/gem", "", 400, "malformed_json"},
        {"text for a number", "PUT", own + "/goldCoin", "\"12\"", 400, "invalid_value"},
        {"fraction", "PUT", own + "/gem", "1.5", 400, "invalid_value"},
        {"too large a number", "PUT", own + "/gem", "18446744073709551615", 400, "invalid_value"},
        {"unknown member", "PUT", own, R"({"cheat":1})", 400, "invalid_value"},
        {"unknown member path", "PUT", own + "/cheat", "1", 404, "not_found"},
        {"array record", "PUT", own, "[1,2]", 400, "invalid_value"},
        {"empty record", "PUT", own, "{}", 400, "invalid_value"},
        {"oversized body", "PUT", own, "{\"x\":\"" + std::string(5000, 'a') + "\"}", 413,
         "payload_too_large"},
        {"dot in a segment", "GET", "/v1/db/US/users/a.b", "", 400, "bad_path"},
        {"empty segment", "GET", "/v1/db/US//x", "", 400, "bad_path"},
        {"too deep", "GET", own + "/gem/x", "", 400, "bad_path"},
        {"escaped segment", "GET", "/v1/db/US/users/%2e%2e", "", 400, "bad_path"},
        {"unknown region", "GET", "/v1/db/EUROPE/users", "", 404, "unknown_region"},
        {"unknown node", "GET", "/v1/db/US/secrets", "", 404, "unknown_node"},
        {"zero limit", "GET", "/v1/db/US/users?limitToLast=0", "", 400, "bad_query"},
        {"huge limit", "GET", "/v1/db/US/users?limitToLast=1001", "", 400, "bad_query"},
        {"word limit", "GET", "/v1/db/US/users?limitToLast=ten", "", 400, "bad_query"},
        {"unknown parameter", "GET", "/v1/db/US/users?shallow=true", "", 400, "bad_query"},
        {"bad order", "GET", "/v1/db/US/users?orderBy=a.b", "", 400, "bad_query"},
        {"query on a write", "PUT", own + "?limitToLast=1", "{\"gem\":1}", 400, "bad_query"},
        {"wrong method", "DELETE", own, "", 405, "method_not_allowed"},
        {"unknown endpoint", "GET", "/v2/anything", "", 404, "no_route"},
    };
    // Read once for the whole table and for the two requests after it, since none of them may
    // alter the record.
    Json before = Read(own);
    for (const auto& c : cases) {
        auto answer = Http().Send(c.method, c.target, c.body, kim_.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        EXPECT_EQ(answer.Error(), c.error) << c.what << ": " << answer.body;
    }
    // The value 1 would be fine for gem, so the 415 comes from the content type alone.
    auto notJson =
        Http().Send("PUT", own + "/gem", "1", kim_.token, {{"Content-Type", "text/plain"}});
    EXPECT_EQ(notJson.status, 415u);
    // These bytes are no HTTP request at all, so they are sent raw. The first 12 characters of the
    // answer are exactly "HTTP/1.1 400"; the reason phrase after them is left open.
    std::string garbage = Http().SendRaw("NOT HTTP AT ALL\r\n\r\n");
    EXPECT_EQ(garbage.substr(0, 12), "HTTP/1.1 400");
    EXPECT_EQ(Read(own), before);
    EXPECT_EQ(Http().Get("/v1/health", "").status, 200u) << "the service is still there";
}

TEST_P(ServiceTest, ProfileMembersAreWrittenOneByOne) {
    const std::string own = UserPath(kim_);
    EXPECT_EQ(Http().Put(own + "/goldCoin", 12345, kim_.token).status, 204u);
    EXPECT_EQ(Http().Put(own + "/farmerNumber", 3, kim_.token).status, 204u);
    // Writing a member that already exists, even with the same value, must not move it to the end
    // of the record.
    EXPECT_EQ(Http().Put(own + "/displayName", "Kim", kim_.token).status, 204u);
    Json profile = Read(own)["value"];
    EXPECT_EQ(profile["goldCoin"], 12345);
    EXPECT_EQ(profile["farmerNumber"], 3);
    // Members keep the order they were first written in; a new one goes last.
    std::vector<std::string> order;
    for (auto it = profile.begin(); it != profile.end(); ++it)
        order.push_back(it.key());
    // The two checks tell written order from sorted order: sorted by name, goldCoin would come
    // after farmerNumber. They also need a Json type that keeps insertion order when the answer is
    // parsed.
    EXPECT_EQ(order.front(), "displayName");
    EXPECT_EQ(order.back(), "farmerNumber");
    EXPECT_EQ(Read(own + "/goldCoin")["value"], 12345);

    // Null on a member path removes that one member and leaves the rest of the record. Null on the
    // whole record, further down, removes the record.
    EXPECT_EQ(Http().Put(own + "/farmerNumber", nullptr, kim_.token).status, 204u);
    EXPECT_FALSE(Read(own)["value"].contains("farmerNumber"));
    // Members of a player without a record yet start one.
    Player park = Register(Http(), "park@bulwark.game", "Park");
    EXPECT_EQ(Http().Put(UserPath(park) + "/gem", 4, park.token).status, 204u);
    // The record holds gem and nothing else, which shows that registering an account does not
    // create a profile.
    EXPECT_EQ(Read(UserPath(park))["value"], Json({{"gem", 4}}));
    EXPECT_EQ(Http().Put(UserPath(park), nullptr, park.token).status, 204u);
    // Reading a record that is gone is not an error: the answer has the usual shape with a null
    // value.
    EXPECT_TRUE(Read(UserPath(park))["value"].is_null());
}

TEST_P(ServiceTest, ChatIsPostedAndReadInKeyOrder) {
    const std::string chat = "/v1/db/US/chatMessage";
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        // Senders alternate, and each message goes out with its own sender's token, because
        // posting in another player's name is refused with a 403.
        auto answer =
            Http().Post(chat, ChatMessage(i % 2 ? lee_ : kim_, "message " + std::to_string(i)),
                        (i % 2 ? lee_ : kim_).token);
        ASSERT_EQ(answer.status, 201u) << answer.body;
        keys.push_back(answer.Body()["key"]);
    }
    // %24key is the escaped form of $key. Of messages 0 to 19 the last 17 are 3 to 19, and they
    // arrive oldest first, so entry i is message i + 3.
    Json last = Read(chat + "?orderBy=%24key&limitToLast=17")["children"];
    ASSERT_EQ(last.size(), 17u);
    for (std::size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(last[i]["key"], keys[i + 3]);
        EXPECT_EQ(last[i]["value"]["message"], "message " + std::to_string(i + 3));
    }
    // Comparing the whole list of names checks their order and also that nothing was added to what
    // the sender wrote.
    Json stored = last[0]["value"];
    std::vector<std::string> members;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"displayName", "senderUserId", "message"}));

    // The edges of the allowed length: 200 characters pass, 201 and 0 do not.
    EXPECT_EQ(Http().Post(chat, ChatMessage(kim_, std::string(200, 'x')), kim_.token).status, 201u);
    EXPECT_EQ(Http().Post(chat, ChatMessage(kim_, std::string(201, 'x')), kim_.token).status, 400u);
    EXPECT_EQ(Http().Post(chat, ChatMessage(kim_, ""), kim_.token).status, 400u);
    // An otherwise valid message with one member too many is refused, rather than stored with the
    // extra member dropped.
    Json extra = ChatMessage(kim_, "hi");
    extra["time"] = 1;
    EXPECT_EQ(Http().Post(chat, extra, kim_.token).status, 400u);
    // An account may be registered without a display name, but it cannot chat until it has one.
    // The refusal is a 403 even though the message matches the account.
    Player nameless = Register(Http(), "anon@bulwark.game", "");
    EXPECT_EQ(Http().Post(chat, ChatMessage(nameless, "hi"), nameless.token).status, 403u);
    // Twenty messages from the loop and the one of 200 characters; the four refused ones left
    // nothing behind.
    EXPECT_EQ(ChatCount(), 21u);
    EXPECT_TRUE(Read("/v1/db/KOREA/chatMessage")["children"].empty()) << "regions are separate";
}

TEST_P(ServiceTest, ChildrenAreOrderedByAMember) {
    Player park = Register(Http(), "park@bulwark.game", "Park");
    Player choi = Register(Http(), "choi@bulwark.game", "Choi");
    // Park gets the same 700 as Lee on purpose, to make a tie. Choi's record holds only gem, to
    // have a child without the ordering member.
    ASSERT_EQ(Http().Put(UserPath(park), ProfileOf(park, 700), park.token).status, 204u);
    ASSERT_EQ(Http().Put(UserPath(choi) + "/gem", 1, choi.token).status, 204u);  // no goldCoin
    // In ascending order the four are Choi (no goldCoin), Kim (500), then the two with 700.
    // limitToLast keeps the end of that order, so 3 drops Choi and still lists the lowest of the
    // rest first.
    Json top = Read("/v1/db/US/users?orderBy=goldCoin&limitToLast=3")["children"];
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]["key"], kim_.id);
    // Equal values follow the keys.
    std::string lower = std::min(lee_.id, park.id), higher = std::max(lee_.id, park.id);
    EXPECT_EQ(top[1]["key"], lower);
    EXPECT_EQ(top[2]["key"], higher);
    Json all = Read("/v1/db/US/users?orderBy=goldCoin")["children"];
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]["key"], choi.id) << "children without the member come first";
}

TEST_P(ServiceTest, ConfigNamesTheDeploymentSettings) {
    // The request carries no token: a client can read these settings before anyone signs in.
    Json config = Http().Get("/v1/config", "").Body();
    EXPECT_EQ(config["developerId"], settings_.developerId);
    EXPECT_EQ(config["storeLink"], settings_.storeLink);
    EXPECT_EQ(config["regions"].size(), 4u);
}

TEST_P(ServiceTest, ChatRefusesTextThatRedirectsOrBreaksTheLine) {
    const std::string chat = "/v1/db/US/chatMessage";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case refused[] = {
        {"right-to-left override", "gg \u202Eezr"}, {"left-to-right embedding", "\u202Ahi"},
        {"pop directional formatting", "hi\u202C"}, {"right-to-left isolate", "\u2067hi\u2069"},
        {"first strong isolate", "\u2068hi"},       {"line separator", "one\u2028two"},
        {"paragraph separator", "one\u2029two"},
    };
    for (const auto& c : refused) {
        auto answer = Http().Post(chat, ChatMessage(kim_, c.text), kim_.token);
        EXPECT_EQ(answer.status, 400u) << c.what;
        EXPECT_EQ(answer.Error(), "invalid_value") << c.what;
    }
    EXPECT_EQ(ChatCount(), 0u) << "a refused message is not stored";
    // Ordinary Korean and Cyrillic text still passes, so the rule is about particular characters
    // and not about everything outside ASCII.
    EXPECT_EQ(Http().Post(chat, ChatMessage(kim_, "안녕 привет"), kim_.token).status, 201u);
}

TEST_P(ServiceTest, ProfilesOrderedByAMemberComeFromTheRankingIndex) {
    // Reading every profile for one answer is what let any player stall the service; the
    // answer must stay the one of the database's order (the other case covers its details).
    auto byName = Http().Get("/v1/db/US/users?orderBy=displayName", kim_.token);
    EXPECT_EQ(byName.status, 400u);
    EXPECT_EQ(byName.Error(), "bad_query");
    // The limit keeps the highest value: Lee's 700 beats Kim's 500. The full record must come
    // back, not just the ranked number.
    Json top = Read("/v1/db/US/users?orderBy=goldCoin&limitToLast=1")["children"];
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["key"], lee_.id);
    EXPECT_EQ(top[0]["value"]["goldCoin"], 700);
}

// Expect: 100-continue is answered before the body comes, not after a client's own wait.
TEST_P(ServiceTest, AClientThatAsksToContinueIsToldAtOnce) {
    Json profile = ProfileOf(kim_, 900);
    std::string body = profile.dump();
    // A raw connection is needed so that the headers and the body can be sent as two separate
    // steps.
    RawConnection connection(Http().Port());
    connection.Send("PUT " + UserPath(kim_) + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                    kim_.token + "\r\nContent-Type: application/json\r\nExpect: 100-continue\r\n" +
                    "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    // None of the body has been sent yet, so whatever arrives within these 500 ms answers the
    // headers alone.
    std::string interim = connection.Read(std::chrono::milliseconds(500));
    // rfind with position 0 looks only at the start of the text, which makes this a prefix test.
    EXPECT_EQ(interim.rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << interim;
    connection.Send(body);
    std::string answer = connection.Read(std::chrono::milliseconds(2000));
    EXPECT_NE(answer.find("HTTP/1.1 204"), std::string::npos) << answer;
    // The 204 alone would not show that the late body was read; the stored 900 does.
    EXPECT_EQ(Read("/v1/db/US/users/" + kim_.id + "/goldCoin")["value"], 900);
}

// TEST_P bodies do not run until their suite is instantiated, so each new parameterized fixture
// needs a line like this.
BULWARK_ALL_BACKENDS(ServiceTest);

// A storage the test can take away and slow down.
class ProbedServiceTest : public ServiceFixture {
protected:
    StorageOpener Opener() override { return ProbedOpener(probe_); }
    // Leaves ample time for the 700 ms write that is still running when the stop test calls Stop.
    void Adjust(Settings& s) override { s.drainSeconds = 5; }
    // Handed to the opener above and changed by the tests while the service runs: down makes the
    // storage fail, writeDelayMs holds writes back, scans counts reads of a whole node.
    StorageProbe probe_;
};

TEST_P(ProbedServiceTest, ReadinessAndWritesTellWhenTheStorageIsGone) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    EXPECT_EQ(Http().Get("/v1/ready", "").status, 200u);
    // Kim is registered before this point, because an account cannot be made without the storage
    // and the later requests need her token.
    probe_.down = true;
    auto ready = Http().Get("/v1/ready", "");
    EXPECT_EQ(ready.status, 503u);
    EXPECT_EQ(ready.Error(), "storage_unavailable");
    EXPECT_EQ(Http().Get("/v1/health", "").status, 200u) << "the process itself is alive";
    // Authentication reads the storage too: every request that needs it is a 503, not a 500.
    auto write = Http().Put("/v1/db/US/users/" + kim.id, ProfileOf(kim, 5), kim.token);
    EXPECT_EQ(write.status, 503u) << write.body;
    EXPECT_EQ(write.Error(), "storage_unavailable");
    // An ASSERT, since the next line's at() would throw without the header. The value has to be a
    // number of at least 1, so that clients do not come back at once.
    ASSERT_TRUE(write.headers.count("retry-after"));
    EXPECT_GE(std::stoi(write.headers.at("retry-after")), 1);
    // An event stream is refused with a proper status as well, instead of being opened and then
    // left silent.
    SseReader stream(Http().Port(), "/v1/events/US/chatMessage", kim.token);
    EXPECT_EQ(stream.Status(), 503u);
    // The same service and the same token work again as soon as the storage is back, with no
    // restart or new sign-in.
    probe_.down = false;
    EXPECT_EQ(Http().Get("/v1/ready", "").status, 200u);
    EXPECT_EQ(Http().Put("/v1/db/US/users/" + kim.id, ProfileOf(kim, 5), kim.token).status, 204u);
}

TEST_P(ProbedServiceTest, StoppingAnswersTheRequestsInFlightFirst) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    SseReader stream(Http().Port(), "/v1/events/US/chatMessage", kim.token);
    ASSERT_EQ(stream.Status(), 200u);
    probe_.writeDelayMs = 700;
    // Filled by the writer thread and read only after join(), so it needs no lock.
    TestResponse slow;
    std::thread writer(
        [&] { slow = Http().Put("/v1/db/US/users/" + kim.id, ProfileOf(kim, 77), kim.token); });
    // Gives the request time to reach the service. With the write held for 700 ms, some 500 ms of
    // it are still to come when Stop is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    service_->Stop();
    writer.join();
    EXPECT_EQ(slow.status, 204u) << "a request in flight is answered, not cut";
    // Next also comes back empty when it merely times out, so Closed is checked as well to show
    // that the stream really ended.
    EXPECT_FALSE(stream.Next(std::chrono::milliseconds(1000)));
    EXPECT_TRUE(stream.Closed()) << "streams close once the requests are answered";
    // A fresh client is used so that the request needs a new connection and cannot reuse an open
    // one.
    EXPECT_THROW(TestHttp(Http().Port()).Get("/v1/health", ""), std::runtime_error)
        << "no new connections";
    // What was answered is stored.
    probe_.writeDelayMs = 0;
    Restart();
    // Kim's old token still opens the restarted service, so sessions outlive a restart just as the
    // profile does.
    Json gold = Http().Get("/v1/db/US/users/" + kim.id + "/goldCoin", kim.token).Body();
    EXPECT_EQ(gold["value"], 77);
}

// A player must not be able to make the service read a whole node for one answer: children are
// ordered by a member only from an index (profiles by a ranked member); other member orders,
// chat's among them (the game reads chat by key), are refused.
TEST_P(ProbedServiceTest, MemberOrderedReadsNeverGoThroughAWholeNode) {
    Player kim = Register(Http(), "kim@bulwark.game", "Kim");
    ASSERT_EQ(Http().Put("/v1/db/US/users/" + kim.id, ProfileOf(kim, 9), kim.token).status, 204u);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Http().Post("/v1/db/US/chatMessage", ChatMessage(kim, "hi"), kim.token).status,
                  201u);
    probe_.scans = 0;  // the rankings read every profile once, at start
    struct Case {
        std::string target;
        unsigned status;
        std::size_t children;  // when answered
    };
    // A small limit does not make a refused order acceptable, and goldCoin orders profiles but not
    // chat. The KOREA chat is empty and is refused too: the query decides, not the amount of data.
    // Key order on chat gives the three messages posted above.
    const Case cases[] = {
        {"/v1/db/US/users?orderBy=goldCoin&limitToLast=8", 200, 1},
        {"/v1/db/US/users?orderBy=displayName", 400, 0},
        {"/v1/db/US/users?orderBy=email&limitToLast=1", 400, 0},
        {"/v1/db/US/chatMessage?orderBy=%24key&limitToLast=17", 200, 3},
        {"/v1/db/US/chatMessage?orderBy=message", 400, 0},
        {"/v1/db/US/chatMessage?orderBy=senderUserId&limitToLast=1", 400, 0},
        {"/v1/db/KOREA/chatMessage?orderBy=displayName", 400, 0},
        {"/v1/db/US/chatMessage?orderBy=goldCoin", 400, 0},
    };
    for (const Case& c : cases) {
        auto answer = Http().Get(c.target, kim.token);
        EXPECT_EQ(answer.status, c.status) << c.target << " " << answer.body;
        if (c.status == 200) {
            EXPECT_EQ(answer.Body()["children"].size(), c.children) << c.target;
        } else {
            EXPECT_EQ(answer.Error(), "bad_query") << c.target;
        }
    }
    // One counter covers the whole table, so the answered reads are held to this as well as the
    // refused ones.
    EXPECT_EQ(probe_.scans, 0) << "no read went through a whole node";
}

BULWARK_ALL_BACKENDS(ProbedServiceTest);

// With --log-requests every answer is one line: client address, method, path, status, latency.
TEST(RequestLogTest, ALineNamesTheAddressMethodPathStatusAndLatency) {
    // Declared before the service, so that it is destroyed after it; the SQLite database lies in
    // this folder.
    TempFolder folder;
    Settings settings = TestSettings(NewDatabaseUrl(Backend::Sqlite, folder), folder);
    settings.logRequests = true;
    Service service(settings);
    service.Start();
    TestHttp http(service.Port());
    // Capturing begins after Start, which keeps start-up output out of the text that is searched.
    testing::internal::CaptureStderr();
    EXPECT_EQ(http.Get("/v1/health", "").status, 200u);
    EXPECT_EQ(http.Get("/v1/accounts/me", "").status, 401u);
    std::string log = testing::internal::GetCapturedStderr();
    // The space after the status ends the fixed part of the line. The latency that follows varies,
    // so only its unit at the line end is checked.
    EXPECT_NE(log.find("127.0.0.1 GET /v1/health 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.1 GET /v1/accounts/me 401 "), std::string::npos) << log;
    EXPECT_NE(log.find(" ms\n"), std::string::npos) << log;
}

// A PostgreSQL of its own, stopped and started again under a running service.
TEST(PostgresOutageTest, TheServiceTellsTheOutageAndRecoversAfterIt) {
    auto cluster = PostgresCluster::Start();
    TempFolder folder;
    Settings settings = TestSettings(cluster->CreateDatabase(), folder);
    Service service(settings, OpenAnyStorage);
    service.Start();
    TestHttp http(service.Port());
    Player kim = Register(http, "kim@bulwark.game", "Kim");
    const std::string profile = "/v1/db/US/users/" + kim.id;
    ASSERT_EQ(http.Get("/v1/ready", "").status, 200u);
    cluster->Pause();
    auto ready = http.Get("/v1/ready", "");
    EXPECT_EQ(ready.status, 503u);
    EXPECT_EQ(ready.Error(), "storage_unavailable");
    EXPECT_EQ(http.Get("/v1/health", "").status, 200u);
    // Repeated because the first write may hit a connection that breaks and later ones a
    // connection that cannot be opened; each must give the same answer.
    for (int i = 0; i < 3; ++i) {
        auto write = http.Put(profile, ProfileOf(kim, 10), kim.token);
        EXPECT_EQ(write.status, 503u) << write.body;
        EXPECT_EQ(write.Error(), "storage_unavailable");
        EXPECT_TRUE(write.headers.count("retry-after"));
    }
    cluster->Resume();
    unsigned status = 0;
    // Recovery may take a moment, so the write is retried up to 50 times with 100 ms between
    // tries, about 5 seconds of waiting. Until then only a 503 is acceptable.
    for (int i = 0; i < 50 && status != 204; ++i) {
        status = http.Put(profile, ProfileOf(kim, 11), kim.token).status;
        if (status != 204) {
            EXPECT_EQ(status, 503u) << "a connection broken by the outage is not a 500";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_EQ(status, 204u);
    EXPECT_EQ(http.Get("/v1/ready", "").status, 200u);
    // The refused writes carried 10 and the retried ones 11, so this value shows which write was
    // stored.
    EXPECT_EQ(http.Get(profile + "/goldCoin", kim.token).Body()["value"], 11);
}

}  // namespace
}  // namespace bulwark::service::test
