// Push keys, database paths and queries, settings and the secret file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "server/core/ApiError.h"
#include "server/core/DbPath.h"
#include "server/core/PushKey.h"
#include "server/core/SecretFile.h"
#include "server/core/Settings.h"
#include "tests/server/support/Backends.h"

namespace bulwark::service::test {
namespace {

// Checks the small parsers and generators that the service builds on, each called directly without
// a running server. Most tests pair accepted input with refused input and check the kind of
// refusal: an ApiError for paths and queries, standard exceptions for push keys, settings and the
// secret file. The last two work on real files in a temporary folder.
TEST(PushKeyTest, KeysGrowWithinAMillisecondAndAcrossClockSteps) {
    std::string last;
    // The clock stands still, steps back by one and falls to 5. Each key must still sort after the
    // last one, so NextPushKey cannot rely on the time alone.
    std::vector<std::uint64_t> clock = {1000, 1000, 1000, 999, 1001, 1001, 5, 2000};
    for (auto now : clock) {
        std::string key = NextPushKey(last, now);
        EXPECT_TRUE(IsPushKey(key));
        EXPECT_GT(key, last) << "at " << now;
        last = key;
    }
    EXPECT_EQ(PushKeyTime(NextPushKey("", 1797973892552)), 1797973892552u);
    // The last possible suffix rolls over into the time part, still growing.
    std::string high = std::string(8, '0') + std::string(12, 'z');
    // The suffix is twelve times 'z', the highest character, and clock 0 gives no help, so the
    // increment carries into the eight time characters and the suffix starts again at '-', the
    // lowest. The check covers the last eight of the twelve.
    std::string next = NextPushKey(high, 0);
    EXPECT_GT(next, high);
    EXPECT_EQ(next.substr(12), std::string(8, '-'));
    // With 'z' in all 20 places there is no greater key left, so it throws instead of wrapping
    // round to a smaller one.
    EXPECT_THROW(NextPushKey(std::string(20, 'z'), 0), std::overflow_error);
    EXPECT_FALSE(IsPushKey("short"));
    // This one has the full 20 characters and fails only for the '!'.
    EXPECT_FALSE(IsPushKey("-P9Ua4r7sL5h3Y5hDcB!"));
}

TEST(DbPathTest, PathsAreParsedOrRefused) {
    struct Case {
        std::string path;
        int depth;  // 0: refused
        int status;
    };
    // 400 is for a malformed path: empty, a leading slash, too deep, or an id with bad characters
    // or too long. 404 is for a well-formed path whose region or node does not exist; regions are
    // case-sensitive, so "us" is unknown.
    const Case cases[] = {
        {"US", 1, 0},
        {"KOREA/users", 2, 0},
        {"RUSSIA/users/abc_-9", 3, 0},
        {"OTHER/chatMessage/k/message", 4, 0},
        {"US/users/", 2, 0},
        {"", 0, 400},
        {"/US", 0, 400},
        {"US/users/a/b/c", 0, 400},
        {"US/users/a b", 0, 400},
        {"US/users/" + std::string(129, 'a'), 0, 400},
        {"US/users/.", 0, 400},
        {"us/users", 0, 404},
        {"EU/users", 0, 404},
        {"US/inventory", 0, 404},
    };
    for (const auto& c : cases) {
        if (c.depth > 0) {
            DbPath parsed = ParseDbPath(c.path);
            EXPECT_EQ(parsed.Depth(), c.depth) << c.path;
            // ToString leaves out a trailing slash, so it is put back before comparing:
            // "US/users/" parses to depth 2 and prints as "US/users".
            EXPECT_EQ(parsed.ToString() + (c.path.back() == '/' ? "/" : ""), c.path);
        } else {
            try {
                ParseDbPath(c.path);
                ADD_FAILURE() << c.path << " was accepted";
            } catch (const ApiError& error) {
                EXPECT_EQ(error.status, c.status) << c.path;
            }
        }
    }
}

TEST(DbPathTest, QueriesAreParsedOrRefused) {
    // %24 is an encoded '$', so the value is decoded before it is compared with "$key".
    auto byKey = ParseChildQuery("orderBy=%24key&limitToLast=17");
    EXPECT_TRUE(byKey.orderByKey);
    EXPECT_EQ(byKey.limitToLast, 17u);
    auto byMember = ParseChildQuery("orderBy=goldCoin");
    EXPECT_FALSE(byMember.orderByKey);
    EXPECT_EQ(byMember.orderByMember, "goldCoin");
    EXPECT_FALSE(byMember.limitToLast);
    EXPECT_TRUE(ParseChildQuery("").orderByKey);
    // Repeated and unknown parameters are refused rather than ignored, and a limit must be a whole
    // number with nothing after it.
    for (std::string bad : {"limitToLast=", "limitToLast=-1", "limitToLast=1001", "limitToLast=1x",
                            "orderBy=", "orderBy=a%2Fb", "orderBy=%", "orderBy=a&orderBy=b",
                            "limitToLast=1&limitToLast=2", "startAt=3"}) {
        EXPECT_THROW(ParseChildQuery(bad), ApiError) << bad;
    }
}

TEST(DbPathTest, MemberOrdersAreThoseAnIndexAnswers) {
    struct Case {
        std::string_view node;
        std::string_view member;
        bool served;
    };
    const Case cases[] = {
        {"users", "goldCoin", true},
        {"users", "farmerNumber", true},
        {"users", "displayName", false},
        {"users", "idCode", false},
        {"users", "email", false},
        {"chatMessage", "message", false},
        {"chatMessage", "displayName", false},
        {"chatMessage", "goldCoin", false},
    };
    // goldCoin is served for users and refused for chatMessage, so the node counts as well as the
    // member.
    for (const Case& c : cases) {
        if (c.served) {
            EXPECT_NO_THROW(CheckMemberOrder(c.node, c.member)) << c.node << " " << c.member;
            continue;
        }
        try {
            CheckMemberOrder(c.node, c.member);
            ADD_FAILURE() << c.node << " by " << c.member << " was served";
        } catch (const ApiError& error) {
            EXPECT_EQ(error.status, 400) << c.node << " " << c.member;
            EXPECT_EQ(error.code, "bad_query") << c.node << " " << c.member;
        }
    }
}

TEST(SettingsTest, OptionsAndConfigFilesAreRead) {
    TempFolder folder;
    std::string config = (folder.Path() / "server.ini").string();
    {
        // The inner scope closes the stream, so the text is on disk before ParseSettings opens the
        // file.
        std::ofstream out(config);
        out << "port = 9001\ndatabase = \"postgresql://db/bulwark\"\ndeveloper-id = \"DEV\"\n"
               "chat-burst = 5\n";
    }
    // The array holds a pointer into config, so that string must outlive the call. The count of 5
    // includes the program name.
    const char* argv[] = {"bulwark-server", "--config", config.c_str(), "--store-link",
                          "https://s"};
    auto settings = ParseSettings(5, argv);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->port, 9001);
    EXPECT_EQ(settings->databaseUrl, "postgresql://db/bulwark");
    EXPECT_EQ(settings->developerId, "DEV");
    EXPECT_EQ(settings->storeLink, "https://s");
    EXPECT_EQ(settings->limits.chatBurst, 5);
    const char* unknown[] = {"bulwark-server", "--colour", "red"};
    EXPECT_THROW(ParseSettings(3, unknown), std::invalid_argument);
    const char* badUrl[] = {"bulwark-server", "--database", "mysql://x"};
    EXPECT_THROW(ParseSettings(3, badUrl), std::invalid_argument);
    // 70000 is above 65535, the highest port number.
    const char* badPort[] = {"bulwark-server", "--port", "70000"};
    EXPECT_THROW(ParseSettings(3, badPort), std::invalid_argument);
}

TEST(SecretFileTest, TheSecretIsMadeOnceAndKeptPrivate) {
    TempFolder folder;
    // The keys folder is not made here, so LoadOrCreateSecret has to create it too.
    std::string path = (folder.Path() / "keys/secret").string();
    SecretKey first = LoadOrCreateSecret(path);
    // The word struct is needed because the function stat has the same name and hides the type.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateSecret(path), first);
    EXPECT_NE(LoadOrCreateSecret((folder.Path() / "other").string()), first);
    chmod(path.c_str(), 0640);
    EXPECT_THROW(LoadOrCreateSecret(path), std::runtime_error);
    // The mode is put right again so that the next refusal can only come from the content.
    // Truncating an existing file keeps its mode.
    chmod(path.c_str(), 0600);
    {
        std::ofstream out(path, std::ios::trunc);
        out << "not hex\n";
    }
    // An unreadable secret is an error and is not replaced by a new one.
    EXPECT_THROW(LoadOrCreateSecret(path), std::runtime_error);
}

}  // namespace
}  // namespace bulwark::service::test
