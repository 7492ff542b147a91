// Rankings from the in-memory index against a plain walk over every profile, the way the game's
// ranking list reads them: profiles sorted by the member (missing first, then by value, equal
// values by key), walked from the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/core/Rankings.h"
#include "tests/server/support/ServiceFixture.h"

namespace bulwark::service::test {
namespace {

// Feeds the same profile writes to the Rankings index and to a plain map, then checks that Query
// and ReferenceWalk agree on up to eight rows, the asker's own row and the flag for an incomplete
// own profile. RandomProfile leaves members out so that the rules for missing names and values
// come into play. The endpoint test goes through HTTP instead, with a restart between the writes
// and the queries, so its rankings must come from what the database stored.
struct Walked {
    std::vector<RankRow> rows;
    std::optional<RankRow> me;
    bool failed = false;
};

// The reference: sort everything, walk it literally.
Walked ReferenceWalk(const std::map<std::string, Json>& profiles, const std::string& member,
                     const std::string& own, const std::string& developer) {
    std::vector<std::pair<std::string, const Json*>> entries;
    for (auto& [key, profile] : profiles)
        entries.emplace_back(key, &profile);
    auto valueOf = [&](const Json* p) -> std::optional<std::int64_t> {
        if (!p->contains(member)) return std::nullopt;
        return (*p)[member].get<std::int64_t>();
    };
    // Keys settle ties, so the order is total and the same for any starting order. The reversal
    // below then puts the highest value first, the larger key first among equals, and profiles
    // without the member last.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        auto va = valueOf(a.second), vb = valueOf(b.second);
        if (va.has_value() != vb.has_value()) return !va.has_value();
        if (va && *va != *vb) return *va < *vb;
        return a.first < b.first;
    });
    std::reverse(entries.begin(), entries.end());
    Walked out;
    std::size_t rank = 1;
    for (auto& [key, profile] : entries) {
        bool hasName = profile->contains("displayName");
        auto value = valueOf(profile);
        std::string name = hasName ? (*profile)["displayName"].get<std::string>() : "";
        if (rank <= 8) {
            // An incomplete profile met while the rank is still 8 or less is passed over and takes
            // no rank: with a nameless 99999 ahead of a complete 1000, the 1000 gets rank 1. The
            // continue also skips the own-key check, so an asker passed over here gets neither a
            // row nor a failure.
            if (!hasName || !value) continue;
            out.rows.push_back({rank, key, name, *value, key == own, key == developer});
        }
        if (key == own) {
            // Below the top eight an incomplete own profile fails the walk, while other players'
            // incomplete profiles still take a rank at the end of the loop.
            if (!hasName || !value) {
                out.failed = true;
                return out;
            }
            out.me = RankRow{rank, key, name, *value, true, false};
        }
        ++rank;
    }
    return out;
}

void ExpectSame(const RankingResult& got, const Walked& want, const std::string& context) {
    // ASSERT returns from this helper only. It guards the indexing below, and a caller that wants
    // to stop must ask HasFatalFailure.
    ASSERT_EQ(got.rows.size(), want.rows.size()) << context;
    for (std::size_t i = 0; i < got.rows.size(); ++i) {
        EXPECT_EQ(got.rows[i].rank, want.rows[i].rank) << context << " row " << i;
        EXPECT_EQ(got.rows[i].accountId, want.rows[i].accountId) << context << " row " << i;
        EXPECT_EQ(got.rows[i].displayName, want.rows[i].displayName) << context;
        EXPECT_EQ(got.rows[i].value, want.rows[i].value) << context;
        EXPECT_EQ(got.rows[i].myself, want.rows[i].myself) << context;
        EXPECT_EQ(got.rows[i].developer, want.rows[i].developer) << context;
    }
    EXPECT_EQ(got.meIncomplete, want.failed) << context;
    ASSERT_EQ(got.me.has_value(), want.me.has_value()) << context;
    if (got.me) {
        EXPECT_EQ(got.me->rank, want.me->rank) << context;
        EXPECT_EQ(got.me->displayName, want.me->displayName) << context;
        EXPECT_EQ(got.me->value, want.me->value) << context;
    }
}

std::string RandomId(std::mt19937& random) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string id(28, 'A');
    // The literal holds 64 characters; sizeof would also count its closing NUL and let it into an
    // id.
    for (char& c : id)
        c = kAlphabet[random() % 64];
    return id;
}

// A profile as the game writes it: the whole record at registration, members later; some
// players have only part of it (an upload before the record, or farmerNumber before the first
// upload).
Json RandomProfile(std::mt19937& random, std::int64_t valueRange) {
    Json profile = Json::object();
    if (random() % 10 != 0) profile["displayName"] = "n" + std::to_string(random() % 1000);
    // Now and then a value beyond 32 bits, which the index keeps aside.
    const std::int64_t wide[] = {INT64_MIN, INT32_MIN, -(std::int64_t{1} << 40),
                                 std::int64_t{1} << 31, INT64_MAX};
    for (auto member : kRankedMembers)
        if (random() % 8 != 0)
            profile[std::string(member)] =
                random() % 16 == 0 ? wide[random() % 5]
                                   : static_cast<std::int64_t>(random() % valueRange) - 2;
    return profile;
}

TEST(RankingTest, IndexAgreesWithTheWalkOnRandomDataSets) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 150; ++round) {
        Rankings rankings;
        std::map<std::string, Json> profiles;
        std::map<std::string, std::int64_t> versions;
        std::vector<std::string> ids;
        // This may be 0, which tests the empty index; no step below runs then, so the modulo by
        // ids.size() is not reached.
        std::size_t players = random() % 40;
        std::int64_t range = round % 3 == 0 ? 4 : 1000000;  // many ties, or few
        for (std::size_t i = 0; i < players; ++i)
            ids.push_back(RandomId(random));
        std::int64_t version = 0;
        // A stream of writes, some removals and some notifications that arrive late.
        for (std::size_t step = 0; step < players * 3; ++step) {
            const std::string& id = ids[random() % ids.size()];
            ++version;
            if (random() % 12 == 0) {
                profiles.erase(id);
                rankings.Apply("US", id, version, std::nullopt);
            } else {
                Json profile = RandomProfile(random, range);
                profiles[id] = profile;
                rankings.Apply("US", id, version, profile.dump());
                // Carries an older version than the write just applied, for example 6 after 7, so
                // the index must ignore it. The map is left unchanged for that reason.
                if (random() % 5 == 0)
                    rankings.Apply("US", id, version - 1, RandomProfile(random, range).dump());
            }
        }
        // Now and then the asker has no profile, and both sides must then report no own row and no
        // failure.
        std::string own =
            ids.empty() || random() % 6 == 0 ? RandomId(random) : ids[random() % ids.size()];
        std::string developer = ids.empty() ? "" : ids[random() % ids.size()];
        for (auto member : kRankedMembers) {
            std::string m(member);
            ExpectSame(rankings.Query("US", m, own, developer),
                       ReferenceWalk(profiles, m, own, developer),
                       "round " + std::to_string(round) + " " + m);
            // A fatal mismatch ends the test here, so that later rounds do not bury it in repeats.
            if (HasFatalFailure()) return;
        }
        EXPECT_TRUE(rankings.Query("KOREA", "gem", own, developer).rows.empty());
    }
}

TEST(RankingTest, LargeRegionsKeepTheirOrderThroughUpdates) {
    // Enough players to spread over many chunks of the index.
    std::mt19937 random(7);
    Rankings rankings;
    std::map<std::string, Json> profiles;
    std::vector<std::string> ids;
    for (int i = 0; i < 3000; ++i)
        ids.push_back(RandomId(random));
    std::int64_t version = 0;
    // With 8000 writes over 3000 ids, at least 5000 replace an earlier profile. An old entry left
    // behind in the index would shift the ranks below it, and values from 0 to 2999 give many ties
    // as well.
    for (int step = 0; step < 8000; ++step) {
        const std::string& id = ids[random() % ids.size()];
        Json profile = {{"displayName", "p"},
                        {"goldCoin", static_cast<std::int64_t>(random() % 3000)}};
        profiles[id] = profile;
        rankings.Apply("OTHER", id, ++version, profile.dump());
    }
    for (int probe = 0; probe < 12; ++probe) {
        const std::string& own = ids[random() % ids.size()];
        ExpectSame(rankings.Query("OTHER", "goldCoin", own, ""),
                   ReferenceWalk(profiles, "goldCoin", own, ""), "probe " + std::to_string(probe));
    }
}

// A load (at start, or again after an instance lost its notifications) reads every stored
// profile, while changes applied meanwhile and profiles the storage no longer has are kept when
// they are newer.
TEST(RankingTest, ALoadReadsTheStorageAndKeepsNewerChanges) {
    TempFolder folder;
    auto storage = OpenStorage(NewDatabaseUrl(Backend::Sqlite, folder), 2);
    std::mt19937 random(3);
    std::map<std::string, Json> expected;
    std::map<std::string, std::int64_t> stored;
    std::vector<std::string> ids;
    for (int i = 0; i < 120; ++i) {
        ids.push_back(RandomId(random));
        Json profile = RandomProfile(random, 50);
        // Names longer than a record holds, and with an escape the scanner leaves to the parser.
        if (i % 10 == 0) profile["displayName"] = "\"K\u00e9l\u00e8ve\" of the long name";
        auto written = storage->UpdateChild("RUSSIA", "users", ids.back(),
                                            [&](const auto&) { return profile.dump(); });
        stored[ids.back()] = written->version;
        expected[ids.back()] = profile;
    }
    Rankings rankings;
    // Before the load: one change newer than the stored one, one older, one only held here.
    Json newer = RandomProfile(random, 50);
    rankings.Apply("RUSSIA", ids[0], stored[ids[0]] + 100, newer.dump());
    expected[ids[0]] = newer;
    rankings.Apply("RUSSIA", ids[1], stored[ids[1]] - 1, RandomProfile(random, 50).dump());
    std::string onlyHere = RandomId(random);
    Json held = {{"displayName", "held"}, {"gem", 7}};
    rankings.Apply("RUSSIA", onlyHere, 1000000, held.dump());
    expected[onlyHere] = held;
    rankings.Load(*storage);
    for (auto member : kRankedMembers) {
        std::string m(member);
        for (const std::string& own : {ids[0], ids[1], ids[10], onlyHere})
            ExpectSame(rankings.Query("RUSSIA", m, own, ids[2]),
                       ReferenceWalk(expected, m, own, ids[2]), m + " " + own);
    }
}

TEST(RankingTest, UnknownRegionsAndMembersAreRefused) {
    Rankings rankings;
    EXPECT_THROW(rankings.Query("MARS", "gem", "", ""), std::invalid_argument);
    // A profile does have a displayName, but it is not a ranked member.
    EXPECT_THROW(rankings.Query("US", "displayName", "", ""), std::invalid_argument);
    EXPECT_THROW(rankings.Query("US", "idCode", "", ""), std::invalid_argument);
}

class RankingServiceTest : public ServiceFixture {};

TEST_P(RankingServiceTest, TheEndpointAnswersFromTheIndexAndSurvivesARestart) {
    std::vector<Player> players;
    for (int i = 0; i < 11; ++i) {
        players.push_back(
            Register(Http(), "r" + std::to_string(i) + "@bulwark.game", "R" + std::to_string(i)));
        auto& p = players.back();
        ASSERT_EQ(
            Http().Put("/v1/db/KOREA/users/" + p.id, ProfileOf(p, 1000 - i * 10), p.token).status,
            204u);
    }
    // The richest uploads a value before having a record with a name: passed over at the top.
    Player nameless = Register(Http(), "x@bulwark.game", "");
    ASSERT_EQ(
        Http().Put("/v1/db/KOREA/users/" + nameless.id + "/goldCoin", 99999, nameless.token).status,
        204u);
    // The developer's id exists only after registration, so it is set now and reaches the server
    // through the restart, which also makes the index start afresh.
    settings_.developerId = players[1].id;
    Restart();

    // players[9] has 1000 - 90 = 910 and comes tenth, outside the eight rows, so no row is marked
    // as the asker's own.
    auto answer = Http().Get("/v1/rankings/KOREA/goldCoin", players[9].token);
    ASSERT_EQ(answer.status, 200u) << answer.body;
    Json body = answer.Body();
    ASSERT_EQ(body["rows"].size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(body["rows"][i]["rank"], i + 1);
        EXPECT_EQ(body["rows"][i]["accountId"], players[i].id);
        EXPECT_EQ(body["rows"][i]["value"], 1000 - i * 10);
        EXPECT_EQ(body["rows"][i]["developer"], i == 1);
        EXPECT_FALSE(body["rows"][i]["myself"]);
    }
    // Tenth: the nameless richest one is passed over without taking a rank.
    EXPECT_EQ(body["me"]["rank"], 10);
    EXPECT_EQ(body["me"]["displayName"], "R9");
    EXPECT_EQ(Http().Get("/v1/rankings/KOREA/goldCoin", nameless.token).Body()["meIncomplete"],
              false)
        << "passed over at the top: no own row, no failure";
    EXPECT_TRUE(Http().Get("/v1/rankings/KOREA/goldCoin", nameless.token).Body()["me"].is_null());
    // A member without a ranking answers 404 to a signed-in player; without a token the answer is
    // 401.
    EXPECT_EQ(Http().Get("/v1/rankings/KOREA/fame", players[0].token).status, 404u);
    EXPECT_EQ(Http().Get("/v1/rankings/KOREA/gem", "").status, 401u);
}

BULWARK_ALL_BACKENDS(RankingServiceTest);

}  // namespace
}  // namespace bulwark::service::test
