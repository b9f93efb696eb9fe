// What a hero upgrade row says it does.
#include <gtest/gtest.h>

#include "data/DBUpgrade.h"
#include "panels/HeroUpgradeList.h"

// The effect is split at the comma into a kind and a percentage: "103,50" is kind 103 with 50.
// Only kind 103 puts the upgrade's name in the text, and a missing percentage leaves a bare "by
// %".
TEST(UpgradeDescription, NamesTheEffectOfItsKind) {
    struct Case {
        const char* name;
        const char* effect;
        const char* text;
    };
    const Case cases[] = {
        {"Sharp Blade", "103,50", "Increase Sharp Blade's DPS by 50%"},
        {"Sharp Blade", "102,25", "Tap Damage by 25%"},
        {"Odd", "104,10", "Tap Damage by 10%"},  // every other kind reads as tap damage
        {"Broken", "103", "Increase Broken's DPS by %"},
        {"Empty", "", "Tap Damage by %"},
    };
    for (const auto& c : cases) {
        DBUpgrade upgrade;
        upgrade.upgradeName = c.name;
        upgrade.upgradeEffect = c.effect;
        EXPECT_EQ(HeroUpgradeList::getUpgradeDescription(upgrade), c.text) << c.effect;
    }
}
