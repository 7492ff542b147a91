// The equipment window of one soldier: opening at the current slot's category, pages of three,
// buying and equipping, and the equip and purchase buttons hidden once the selected weapon
// leaves the page, so nothing is bought that the player no longer sees.
#include <fstream>

#include "engine/core/Audio.h"
#include "engine/ui/Image.h"
#include "game/battle/PlayerUnitController.h"
#include "game/preparation/EquipmentElement.h"
#include "game/preparation/EquipmentUICanvas.h"
#include "game/preparation/UIEquipDisplay.h"
#include "game/preparation/UIRankDisplay.h"
#include "game/preparation/WeaponInventory.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

// Plays the equipment window as a player would, inside a running battle, and compares what is on
// screen with what is saved. Values the battle must start with are saved before ToBattle; then the
// window is opened, an element is looked up by weapon name, buttons are pressed, and texts, button
// visibility and saved strings are read back. A category or page press replaces the elements, so a
// few frames run after it and elements are looked up afresh. The unlock string holds one digit per
// weapon joined by underscores, and the tests read it by position: Beretta92 is second and Ump45
// third.
const char* kNoneBought = "0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0";

class EquipmentWindowTest : public testing::FrontlineFixture {
protected:
    // Opens the window through the equip button over the first soldier.
    EquipmentUICanvas* Open() {
        std::vector<UIEquipDisplay*> buttons;
        scene->FindObjectsOfType(buttons);
        // Matching by unit type keeps this on the first soldier even when a second one is unlocked
        // and has a button of its own.
        for (UIEquipDisplay* b : buttons) {
            if (b->unitType == UnitType::Unit_01) Press(b->equipButton);
        }
        // The window is looked up only after two frames have run. The result is null when no
        // window opened, so callers assert on it before using it.
        Frames(2);
        return Find<EquipmentUICanvas>();
    }
    std::vector<EquipmentElement*> Elements(EquipmentUICanvas* window) {
        std::vector<EquipmentElement*> out;
        for (engine::GameObject* child : window->elementParent->Children()) {
            // Elements of the page just left can still be listed as children after their
            // destruction. Counting them would give more than three after a page change.
            if (child->IsDestroyed()) continue;
            if (auto* e = child->GetComponent<EquipmentElement>()) out.push_back(e);
        }
        return out;
    }
    EquipmentElement* ElementOf(EquipmentUICanvas* window, const std::string& weapon) {
        // Searches the current page only: a weapon on another page or in another category gives
        // null.
        for (EquipmentElement* e : Elements(window))
            if (e->weaponName == weapon) return e;
        return nullptr;
    }
};

TEST_F(EquipmentWindowTest, OpensAtTheCategoryOfTheSlotsWeaponWithItHighlighted) {
    // M3 is a shotgun, while a soldier without this setting opens at the category that holds
    // Beretta92. The Shotgun check below can therefore pass only if the window looked at the saved
    // weapon.
    SetSaved("Unit_01_1_Weapon", "M3");
    SetSaved("Unit_01_Weapon", "M3");
    ASSERT_TRUE(ToBattle());
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->currentUnitType, UnitType::Unit_01);
    EXPECT_EQ(window->weaponCategory, WeaponCategory::Shotgun);
    EXPECT_EQ(TextOf(window->pageNumber), "1/1");
    EquipmentElement* m3 = ElementOf(window, "M3");
    ASSERT_TRUE(m3);
    EXPECT_TRUE(m3->Glowing());
    EXPECT_EQ(window->Selection(), m3);
    // The highlighted weapon is the one already in the slot, so there is nothing to equip and
    // nothing to buy.
    EXPECT_FALSE(Shown(window->equipButton));
    EXPECT_FALSE(Shown(window->purchasebutton));
    EXPECT_EQ(TextOf(window->purchase_equipmentName), "M3");
    EXPECT_EQ(window->playerUnitController->unitType, UnitType::Unit_01);
    // Only one window at a time.
    battle->SpawnEquipmentWindow(UnitType::Unit_01);
    Frames(1);
    std::vector<EquipmentUICanvas*> windows;
    scene->FindObjectsOfType(windows);
    EXPECT_EQ(windows.size(), 1u);
}

TEST_F(EquipmentWindowTest, FourWeaponsMakeTwoPagesWithEmptySlotsOnTheSecond) {
    ASSERT_TRUE(ToBattle());
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    Press(window->submachinegunCategoryButton);
    Frames(1);
    // Four weapons at three to a page need two pages: three on the first, one on the second.
    EXPECT_EQ(TextOf(window->pageNumber), "1/2");
    EXPECT_EQ(Elements(window).size(), 3u);
    Press(window->previousPageButton);  // nothing before the first page
    Frames(1);
    // currentPage counts from 0 while the label counts from 1, so index 0 reads "1/2" and index 1
    // reads "2/2".
    EXPECT_EQ(window->currentPage, 0);
    Press(window->nextPageButton);
    Frames(1);
    EXPECT_EQ(TextOf(window->pageNumber), "2/2");
    std::vector<EquipmentElement*> shown = Elements(window);
    // A page is filled up to three elements even when weapons run out. An empty slot is an element
    // whose weaponItem is null, so the second page has three elements and one weapon.
    ASSERT_EQ(shown.size(), 3u);
    int filled = 0;
    for (EquipmentElement* e : shown)
        filled += e->weaponItem ? 1 : 0;
    EXPECT_EQ(filled, 1);
    Press(window->nextPageButton);  // nothing after the last
    Frames(1);
    EXPECT_EQ(window->currentPage, 1);
    // Pressed while the index is 1. The shotguns have a single page, so an index kept from the old
    // category would point past its end.
    Press(window->shotgunCategoryButton);
    Frames(1);
    EXPECT_EQ(window->currentPage, 0);
    EXPECT_EQ(TextOf(window->pageNumber), "1/1");
}

TEST_F(EquipmentWindowTest, ASelectionThatLeavesThePageTakesTheEquipAndPurchaseButtonsAlong) {
    // Far more than the 1500 the Beretta92 costs, so when nothing is charged below, it cannot be
    // for lack of money.
    SetSaved("GoldCoin", "50000");
    SetSaved("Gem", "50");
    ASSERT_TRUE(ToBattle());
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    EquipmentElement* beretta = ElementOf(window, "Beretta92");
    ASSERT_TRUE(beretta);
    Press(beretta->equipmentButton);
    EXPECT_TRUE(Shown(window->purchasebutton));
    EXPECT_FALSE(Shown(window->equipButton));
    EXPECT_EQ(TextOf(window->purchase_goldAmount), "1500");
    struct Change {
        const char* name;
        engine::Button* button;
    };
    for (Change c : {Change{"category", window->shotgunCategoryButton}}) {
        SCOPED_TRACE(c.name);
        Press(c.button);
        Frames(1);
        EXPECT_FALSE(window->Selection());
        EXPECT_FALSE(Shown(window->purchasebutton));
        EXPECT_FALSE(Shown(window->equipButton));
        window->PurchaseButtonClicked();  // called anyway: nothing is charged or unlocked
        EXPECT_EQ(Saved("GoldCoin"), "50000");
        EXPECT_EQ(Saved("Gem"), "50");
        // The first digit is the weapon the soldier already has, the second is Beretta92, still 0.
        EXPECT_EQ(Saved("Unit_01_WeaponsUnlocked").substr(0, 3), "1_0");
    }
    // A page change does the same.
    Press(window->submachinegunCategoryButton);
    Frames(1);
    // Ump45 is on the first of the two pages, so the next page takes it out of sight while the
    // category stays the same.
    EquipmentElement* ump = ElementOf(window, "Ump45");
    ASSERT_TRUE(ump);
    Press(ump->equipmentButton);
    EXPECT_TRUE(Shown(window->purchasebutton));
    Press(window->nextPageButton);
    Frames(1);
    EXPECT_FALSE(Shown(window->purchasebutton));
    window->PurchaseButtonClicked();
    EXPECT_EQ(Saved("GoldCoin"), "50000");
}

TEST_F(EquipmentWindowTest, BuyingWithExactlyThePriceEquipsItForThisSoldierOnly) {
    // A second soldier with an unlock string of its own is there to show that the purchase does
    // not reach it.
    SetSaved("UnitUnlocked", "2");
    // Equal to the price of Beretta92. A check that wanted more gold than the price would refuse
    // here, and the balance must end at 0, not below.
    SetSaved("GoldCoin", "1500");
    SetSaved("Gem", "0");
    SetSaved("Unit_02_WeaponsUnlocked", kNoneBought);
    ASSERT_TRUE(ToBattle());
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    EquipmentElement* beretta = ElementOf(window, "Beretta92");
    ASSERT_TRUE(beretta);
    Press(beretta->equipmentButton);
    Press(window->purchasebutton);
    EXPECT_EQ(Saved("GoldCoin"), "0");
    EXPECT_EQ(Saved("Gem"), "0");
    EXPECT_EQ(Saved("Unit_01_WeaponsUnlocked").substr(0, 4), "1_1_");
    // The purchase turns one digit from 0 to 1, so the length must stay the same. The prefix check
    // above would miss a string that was cut short or had grown.
    EXPECT_EQ(Saved("Unit_01_WeaponsUnlocked").size(), std::string(kNoneBought).size());
    EXPECT_EQ(Saved("Unit_02_WeaponsUnlocked"), kNoneBought);
    // Buying also equips: the weapon goes into the slot the window was opened for, with no press
    // of the equip button.
    EXPECT_EQ(Saved("Unit_01_1_Weapon"), "Beretta92");
    EXPECT_FALSE(Shown(window->purchasebutton));
    EXPECT_FALSE(Shown(window->equipButton));
    // The lock is hidden by making its image fully transparent, so its alpha is checked and not
    // whether the object is active.
    EXPECT_FLOAT_EQ(beretta->lockedImage->color.a, 0.0f);
    EXPECT_TRUE(beretta->Glowing());
    // Bought already: a second press charges nothing (the button is gone anyway).
    window->PurchaseButtonClicked();
    EXPECT_EQ(Saved("GoldCoin"), "0");
    // Not enough for the next one: only the click.
    Press(window->submachinegunCategoryButton);
    Frames(1);
    // The purse is at 0 after the first purchase, so the third digit, that of Ump45, has to stay
    // 0.
    EquipmentElement* ump = ElementOf(window, "Ump45");
    ASSERT_TRUE(ump);
    Press(ump->equipmentButton);
    Press(window->purchasebutton);
    EXPECT_EQ(Saved("Unit_01_WeaponsUnlocked").substr(0, 6), "1_1_0_");
}

TEST_F(EquipmentWindowTest, ACategoryChangeClearsThePreviewBackToTheSoldiersOwnWeapon) {
    SetSaved("GoldCoin", "50000");
    ASSERT_TRUE(ToBattle());
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    // Taken before anything is selected, when the preview still names the soldier's own weapon.
    // Comparing with this text later avoids fixing the starting weapon's name in the test.
    const std::string own = TextOf(window->purchase_equipmentName);
    EquipmentElement* beretta = ElementOf(window, "Beretta92");
    ASSERT_TRUE(beretta);
    Press(beretta->equipmentButton);
    EXPECT_EQ(TextOf(window->purchase_equipmentName), "Beretta92");
    EXPECT_TRUE(Shown(window->purchase_goldAmount));
    Press(window->shotgunCategoryButton);
    Frames(1);
    EXPECT_EQ(TextOf(window->purchase_equipmentName), own);
    EXPECT_FALSE(Shown(window->purchase_goldAmount));
    EXPECT_FALSE(Shown(window->purchase_gemAmount));
    EXPECT_FALSE(window->Selection());
}

TEST_F(EquipmentWindowTest, APurchaseThePlayerCannotPayIsRefusedAloudWithThePriceInRed) {
    // The shipped SMGs cost gold alone; here the Ump45 costs a gem as well, so that a gem short
    // can be shown.
    std::ifstream shipped(std::string(BULWARK_SHIPPED_CONTENT) + "/data/tables/WeaponData.csv");
    std::string table, line;
    while (std::getline(shipped, line)) {
        // Only the row that begins with Ump45 is changed: its last ",0," becomes ",1,", with both
        // commas kept, so "a,0,b" turns into "a,1,b". The row must contain such a field; the check
        // for a gem price above 0 further down guards the result.
        if (line.rfind("Ump45,", 0) == 0)
            line = line.substr(0, line.rfind(",0,") + 1) + "1" + line.substr(line.rfind(",0,") + 2);
        table += line + "\n";
    }
    // Laid over the shipped table before ToBattle, so that the battle works with the changed
    // price.
    Overlay("data/tables/WeaponData.csv", table);
    ASSERT_TRUE(ToBattle());
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    Press(window->submachinegunCategoryButton);
    Frames(1);
    EquipmentElement* ump = ElementOf(window, "Ump45");
    ASSERT_TRUE(ump);
    Press(ump->equipmentButton);
    // The prices are read from the window, so the cases stay one short of the price even when the
    // table's gold price changes.
    const int64_t gold = std::stoll(TextOf(window->purchase_goldAmount));
    const int64_t gem = std::stoll(TextOf(window->purchase_gemAmount));
    ASSERT_GT(gem, 0);  // the case of gems short by one needs a gem price
    struct Case {
        const char* name;
        int64_t gold, gem;
        engine::Text* red;
        engine::Text* other;
    };
    // A null `other` marks the case where both prices are short. With a gem price of 1, "gems
    // short by one" means a balance of 0 gems.
    const Case cases[] = {
        {"gold short by one", gold - 1, gem, window->purchase_goldAmount,
         window->purchase_gemAmount},
        {"gems short by one", gold, gem - 1, window->purchase_gemAmount,
         window->purchase_goldAmount},
        {"both short", gold - 1, gem - 1, window->purchase_goldAmount, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSaved("GoldCoin", std::to_string(c.gold));
        SetSaved("Gem", std::to_string(c.gem));
        // Colours have to be taken before the press, which turns them red; they are what the text
        // must return to at the end of the round.
        const glm::vec4 shown = c.red->color;
        const glm::vec4 otherShown = c.other ? c.other->color : window->purchase_gemAmount->color;
        Press(window->purchasebutton);
        EXPECT_TRUE(Playing("ICant"));
        EXPECT_EQ(c.red->color, window->shortPriceColor);
        // The other price is red too when it is short as well.
        EXPECT_EQ(c.other ? c.other->color : window->purchase_gemAmount->color,
                  c.other ? otherShown : window->shortPriceColor);
        EXPECT_EQ(Saved("GoldCoin"), std::to_string(c.gold));
        EXPECT_EQ(Saved("Gem"), std::to_string(c.gem));
        EXPECT_EQ(Saved("Unit_01_WeaponsUnlocked").substr(0, 6), "1_0_0_");
        EXPECT_TRUE(Shown(window->purchasebutton));  // still for sale
        // Waits out the red at 60 frames a second, with 5 frames to spare: 2 seconds would be 125
        // frames. The wait also matters to the next case, which would otherwise record red as the
        // normal colour.
        Frames(static_cast<int>(window->shortPriceSeconds * 60.0f) + 5);
        EXPECT_EQ(c.red->color, shown);
    }
}

TEST_F(EquipmentWindowTest, EquippingWritesOnlyTheCurrentSlotAndClosingReloadsTheSoldiers) {
    // The first two weapons, Usp and Beretta92, are bought, so equipping can be tested without any
    // purchase.
    SetSaved("Unit_01_WeaponsUnlocked",
             "1_1_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0");
    // Every slot starts with the same weapon, so a write to the wrong one shows up as a value
    // other than Usp.
    for (const char* slot : {"Unit_01_1_Weapon", "Unit_01_2_Weapon", "Unit_01_3_Weapon",
                             "Unit_01_4_Weapon", "Unit_01_Weapon"})
        SetSaved(slot, "Usp");
    ASSERT_TRUE(ToBattle());
    // Set before the window opens: it picks the slot the window works on, here Unit_01_2_Weapon.
    battle->quickWeaponIndex = 2;
    EquipmentUICanvas* window = Open();
    ASSERT_TRUE(window);
    EquipmentElement* usp = ElementOf(window, "Usp");
    EquipmentElement* beretta = ElementOf(window, "Beretta92");
    ASSERT_TRUE(usp && beretta);
    Press(usp->equipmentButton);  // bought and in this slot: neither button
    EXPECT_FALSE(Shown(window->equipButton));
    EXPECT_FALSE(Shown(window->purchasebutton));
    Press(beretta->equipmentButton);  // bought, not in this slot: equip
    EXPECT_FALSE(usp->Glowing());
    EXPECT_TRUE(Shown(window->equipButton));
    EXPECT_FALSE(Shown(window->purchasebutton));
    Press(window->equipButton);
    EXPECT_EQ(Saved("Unit_01_2_Weapon"), "Beretta92");
    for (const char* other :
         {"Unit_01_1_Weapon", "Unit_01_3_Weapon", "Unit_01_4_Weapon", "Unit_01_Weapon"})
        EXPECT_EQ(Saved(other), "Usp") << other;
    EXPECT_FALSE(Shown(window->equipButton));
    // Held across the closing of the window, so the same soldier is seen with the old weapon
    // before it and the new one after.
    auto* soldier = battle->playerUnits.front()->GetComponent<PlayerUnitController>();
    EXPECT_EQ(soldier->unitData.weapon, "Usp");  // the soldier takes it when the window closes
    Press(window->returnButton);
    Frames(2);
    EXPECT_FALSE(Find<EquipmentUICanvas>());
    EXPECT_EQ(soldier->unitData.weapon, "Beretta92");
    // The battle treats the closed window as gone: the next press opens a new one.
    EXPECT_TRUE(Open());
}

TEST_F(EquipmentWindowTest, TheSoldiersLabelsShowRankAndFollowTheWaves) {
    SetSaved("Unit_01_Level", "3");
    ASSERT_TRUE(ToBattle());
    auto* rank = Find<UIRankDisplay>();
    ASSERT_TRUE(rank);
    EXPECT_EQ(TextOf(rank->levelText), "Lvl 3");
    EXPECT_TRUE(rank->rankImage->sprite);
    std::vector<UIEquipDisplay*> equip;
    scene->FindObjectsOfType(equip, true);
    ASSERT_EQ(equip.size(), 1u);
    EXPECT_TRUE(Shown(equip[0]->equipButton));
    // Each call flips the buttons between shown and hidden. The second call brings them back, so
    // that the hiding checked after StartWave is the wave's doing.
    battle->EquipDisplayModeToggleEventInvoke();
    EXPECT_FALSE(Shown(equip[0]->equipButton));
    battle->EquipDisplayModeToggleEventInvoke();
    StartWave();
    EXPECT_FALSE(Shown(equip[0]->equipButton));  // no window during a wave
    // Ends the wave by a defeat and returns to the front line, where the same display object must
    // show its button again.
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    EXPECT_TRUE(Shown(equip[0]->equipButton));
    // Leaving for the menu must remove the labels themselves, not just hide their buttons.
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline_Menu);
    Frames(2);
    EXPECT_FALSE(Find<UIRankDisplay>());
    EXPECT_FALSE(Find<UIEquipDisplay>());
}

}  // namespace
}  // namespace game
