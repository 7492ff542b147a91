// The ranking list from the service's ranking endpoint: at most eight rows from the highest value
// down, profiles without a name passed over without using a rank, the player's own row marked
// and the own rank shown wherever it lies, the developers' row with its badge and a red name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/ScoreElement.h"
#include "tests/online/OnlineWorld.h"

namespace online_test {
namespace {

// Compares the rows a ranking screen displays with expected rows written out by hand. The fixture
// starts a service, registers the other players as plain clients and then "Me" through the game's
// manager, which uploads the saved values. Only then does a test ask the manager to load a
// category into a list object, and the finished widgets are read back into plain rows for
// comparison. The own rank is read from a separate widget outside the list, so it can be checked
// even when the player is not among the listed rows.
struct Row {
    std::string rank, name, value;
    bool own = false;
    bool badge = false;
    bool redName = false;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print a row as, for example, "#2 Me 25 own".
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "#" << r.rank << " " << r.name << " " << r.value << (r.own ? " own" : "")
               << (r.badge ? " badge" : "") << (r.redName ? " red" : "");
}

// Leaving out the last member gives a named profile, so {"Ann", 30} is named and {"Xan", 90,
// false} is not.
struct Other {
    std::string name;
    int population;
    bool namedProfile = true;  // the profile record carries the display name
};

struct RankingCase {
    const char* label;
    std::vector<Other> others;
    int myPopulation;
    // Must match a name in `others`, because the test looks the account up with ids.at, which
    // throws for an unknown name.
    const char* developer;  // name of the other player who is the developer, if any
    std::vector<Row> rows;
    Row mine;
};

// GoogleTest picks this overload to print the parameter, so messages show the label and not the
// whole case.
void PrintTo(const RankingCase& c, std::ostream* out) {
    *out << c.label;
}

class RankingWorld : public OnlineWorld {
protected:
    // The order counts: the service has to run before the manager is made, and the row template
    // has to be loaded before `configure` hands it to the manager.
    void SetUp() override {
        OnlineWorld::SetUp();
        UseTestService();
        rowTemplate = Template("templates/screens/ScoreElement.json");
        manager =
            MakeManager([&](game::FirebaseManager& m) { m.scoreElement_prefab = rowTemplate; });
        list = Widget("Rows", nullptr);
        // The own rank gets a parent of its own, so Rows() does not count it among the list's
        // children.
        engine::GameObject* holder = Widget("MyRank", nullptr);
        std::string error;
        engine::GameObject* made =
            engine::InstantiateTemplate(*scene, *rowTemplate, holder, *catalogue, &error);
        ASSERT_TRUE(made) << error;
        myRow = made->GetComponent<game::ScoreElement>();
        // Taken before any ranking is loaded, as the reference for a row without the selection
        // colour.
        plainFrame = myRow->frame->color;
    }

    // Gold is ten times the population, so both categories rank the players alike until a test
    // overwrites a value.
    void AddOthers(const std::vector<Other>& others) {
        for (const Other& o : others) {
            auto player = std::make_unique<OtherPlayer>(service->Url());
            ASSERT_TRUE(player->Register(o.name));
            Json record = {{"population", o.population}, {"goldCoin", o.population * 10}};
            // The account itself is registered under a name either way; only the profile record
            // lacks it.
            if (o.namedProfile) record["displayName"] = o.name;
            ASSERT_TRUE(player->SetProfile(record));
            ids[o.name] = player->Id();
            players.push_back(std::move(player));
        }
    }

    // The saved values are written first because the later rows are expected to carry them: a
    // population of 25 goes with 250 gold.
    void RegisterMe(int population) {
        SetSaved("DisplayName", "Me");
        SetSaved("MaxPopulation", std::to_string(population));
        SetSaved("GoldCoin", std::to_string(population * 10));
        ASSERT_TRUE(RegisterPlayer(*manager, "Me"));
        ASSERT_TRUE(LoginPlayer(*manager, "Me"));
        int announced = 0;
        manager->dataLoadSuccessEvent.Subscribe(this, [&] { ++announced; });
        manager->UpdateData();
        ASSERT_TRUE(RunUntil([&] { return announced > 0; }));
        // The handler refers to the local counter, so it must be gone before this function
        // returns.
        manager->dataLoadSuccessEvent.Unsubscribe(this);
    }

    // Turns colours and visibility back into flags. `own` means something only while the selection
    // colour differs from the plain frame, which a test below checks.
    Row Read(game::ScoreElement& e) const {
        Row r{e.rankText->text, e.displayNameText->text, e.valueText->text};
        r.own = e.frame->color == e.selectedColor;
        r.badge = e.adminImage->GetObject().ActiveSelf();
        r.redName = e.displayNameText->color == glm::vec4(1, 0, 0, 1);
        return r;
    }

    std::vector<Row> Rows() const {
        std::vector<Row> out;
        for (engine::GameObject* child : list->Children()) {
            // Destroyed rows can still be among the children and must not count as displayed.
            if (child->IsDestroyed()) continue;
            auto* e = child->GetComponent<game::ScoreElement>();
            EXPECT_TRUE(e) << "a row without its ScoreElement";
            if (e) out.push_back(Read(*e));
        }
        return out;
    }

    // Loads a category and waits until the rows of before are gone and `expected` new ones are
    // there.
    std::vector<Row> Load(const std::string& member, size_t expected) {
        // Refs are kept so that the wait below can still ask about rows destroyed meanwhile.
        // Waiting for the count alone would pass at once when three old rows are replaced by three
        // new ones.
        std::vector<engine::Ref<engine::GameObject>> before(list->Children().begin(),
                                                            list->Children().end());
        manager->LoadScoreboardData(member, list, myRow);
        EXPECT_TRUE(RunUntil([&] {
            for (const auto& old : before)
                if (old && !old->IsDestroyed()) return false;
            return Rows().size() == expected;
        })) << "found "
            << Rows().size() << " rows";
        // A few more frames let a surplus or vanishing row show up in the result, even though the
        // count matched for a moment.
        Frames(3);
        return Rows();
    }

    std::shared_ptr<const engine::Asset> rowTemplate;
    game::FirebaseManager* manager = nullptr;
    engine::GameObject* list = nullptr;
    game::ScoreElement* myRow = nullptr;
    glm::vec4 plainFrame{0.0f};
    std::vector<std::unique_ptr<OtherPlayer>> players;
    // Account ids by player name, filled by AddOthers.
    std::map<std::string, std::string> ids;
};

class Rankings : public RankingWorld, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(Rankings, FillTheRowsAndTheOwnRank) {
    const RankingCase& c = GetParam();
    AddOthers(c.others);
    // Possible only after AddOthers has filled `ids`.
    if (c.developer) manager->developerID = ids.at(c.developer);
    RegisterMe(c.myPopulation);

    EXPECT_EQ(Load("population", c.rows.size()), c.rows);
    EXPECT_EQ(Read(*myRow), c.mine);
    EXPECT_FALSE(Logged("Failed to register task with"));
}

// P1 has 100 and P9 has 92, so a player with 50 comes tenth.
std::vector<Other> NineAbove() {
    std::vector<Other> out;
    for (int i = 0; i < 9; ++i)
        out.push_back({"P" + std::to_string(i + 1), 100 - i});
    return out;
}

// Expects at least eight players, already sorted from the highest value down; with NineAbove the
// last row is P8 with 93.
std::vector<Row> EightOf(const std::vector<Other>& others) {
    std::vector<Row> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(
            {std::to_string(i + 1), others[i].name, std::to_string(others[i].population)});
    return rows;
}

// In the nameless case Xan's 90 would lead, yet Yun takes rank 1 and Me rank 2, in the list and in
// the own row alike. The labels become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Lists, Rankings,
    ::testing::Values(
        RankingCase{
            "FewPlayers",
            {{"Ann", 30}, {"Ben", 10}, {"Cho", 20}},
            25,
            nullptr,
            {{"1", "Ann", "30"}, {"2", "Me", "25", true}, {"3", "Cho", "20"}, {"4", "Ben", "10"}},
            {"2", "Me", "25", true}},
        RankingCase{"OwnRankTenthBelowTheList",
                    NineAbove(),
                    50,
                    nullptr,
                    EightOf(NineAbove()),
                    {"10", "Me", "50", true}},
        RankingCase{"NamelessProfilePassedOver",
                    {{"Xan", 90, false}, {"Yun", 80}},
                    70,
                    nullptr,
                    {{"1", "Yun", "80"}, {"2", "Me", "70", true}},
                    {"2", "Me", "70", true}},
        RankingCase{
            "DeveloperBadge",
            {{"Dev", 40}, {"Eva", 5}},
            20,
            "Dev",
            {{"1", "Dev", "40", false, true, true}, {"2", "Me", "20", true}, {"3", "Eva", "5"}},
            {"2", "Me", "20", true}}),
    [](const auto& info) { return std::string(info.param.label); });

// By population Ben leads with 40. Raising Ann's gold from 300 to 9999 puts her ahead of Ben's
// 400, so rows kept from the first load would show the wrong order.
TEST_F(RankingWorld, SwitchingCategoryReplacesTheRows) {
    AddOthers({{"Ann", 30}, {"Ben", 40}});
    RegisterMe(10);
    auto population = Load("population", 3);
    ASSERT_EQ(population.size(), 3u);
    EXPECT_EQ(population[0].name, "Ben");
    // A player's gold changes; the gold list is read afresh.
    ASSERT_EQ(players[0]->Write("US/users/" + players[0]->Id() + "/goldCoin", 9999).ok, true);
    auto gold = Load("goldCoin", 3);
    EXPECT_EQ(gold, (std::vector<Row>{
                        {"1", "Ann", "9999"}, {"2", "Ben", "400"}, {"3", "Me", "100", true}}));
    // Counts the children directly, including destroyed ones that Rows() would skip.
    EXPECT_EQ(list->Children().size(), 3u) << "the old rows are gone";
}

TEST_F(RankingWorld, AFailedQueryLeavesTheListAsItWas) {
    AddOthers({{"Ann", 30}});
    RegisterMe(10);
    ASSERT_EQ(Load("population", 2).size(), 2u);
    manager->LoadScoreboardData("idCode", list, myRow);  // not a ranked member
    // The list gives no sign of a refused query, so the log line is what tells that the answer has
    // come.
    ASSERT_TRUE(RunUntil([&] { return Logged("Failed to register task with unknown_member"); }));
    Frames(3);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(RankingWorld, TheOwnRowCarriesTheSelectionColourOthersKeepTheirFrame) {
    AddOthers({{"Ann", 30}});
    RegisterMe(10);
    Load("population", 2);
    // Children stand in rank order: Ann with 30 first, Me with 10 second.
    auto* first = list->Children()[0]->GetComponent<game::ScoreElement>();
    auto* second = list->Children()[1]->GetComponent<game::ScoreElement>();
    // Without this difference the colour checks below could not tell an own row from another.
    EXPECT_NE(second->selectedColor, plainFrame) << "the own row stands out";
    EXPECT_EQ(first->frame->color, plainFrame);
    EXPECT_EQ(second->frame->color, second->selectedColor);
    EXPECT_EQ(myRow->frame->color, myRow->selectedColor);
    EXPECT_FALSE(first->adminImage->GetObject().ActiveSelf());
    // The first ranks in medal colours, the rest in white.
    EXPECT_EQ(first->rankText->color, game::ScoreElement::RankColor("1"));
    EXPECT_EQ(second->rankText->color, game::ScoreElement::RankColor("2"));
    EXPECT_NE(game::ScoreElement::RankColor("1"), game::ScoreElement::RankColor("2"));
    EXPECT_NE(game::ScoreElement::RankColor("2"), game::ScoreElement::RankColor("3"));
    EXPECT_EQ(game::ScoreElement::RankColor("4"), glm::vec4(1.0f));
    // "12" begins with the digit of the first rank but must still be white, so the whole text
    // decides.
    EXPECT_EQ(game::ScoreElement::RankColor("12"), glm::vec4(1.0f));
}

}  // namespace
}  // namespace online_test
