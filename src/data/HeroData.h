#pragma once
// A hero as the game sees it: the catalogue row and the player's row. Computes
// level prices and the hero's contribution (tap damage for the tapping hero,
// DPS otherwise) at any level.
#include <memory>
#include <string>
#include <vector>

#include "data/DBHero.h"
#include "data/DBMyHero.h"
#include "numbers/BigNumber.h"

class HeroData {
public:
    virtual ~HeroData() = default;
    static HeroData* create(int myHeroId);
    static HeroData* create(std::unique_ptr<DBMyHero> row);

    // The stored contribution [my_hero_dps, my_hero_dps_exp].
    BigNumber getDPS() const;
    // The price of the k-th level above the current one (after the artifact
    // discount, 306; never below 100 when the discount takes it to zero).
    BigNumber getBuyPriceForLevel(int k) const;
    // The same with the artifacts' discount total given (a sum of many levels
    // asks for it once).
    BigNumber getBuyPriceForLevel(int k, const BigNumber& discount) const;
    // The contribution at an absolute level.
    BigNumber getDPSForSelectedLevel(int level) const;
    bool isUpgradeBuy(const DBUpgrade& upgrade) const;
    // Records the upgrade as bought and saves the row.
    void setUpgradeInfo(const DBUpgrade& upgrade);

    static void reloadHeroData();
    static void addHeroData(int myHeroId);
    static HeroData* createHeroInDatabase(int heroId);
    static void insertAllHero();
    static bool isNewHero(int heroId);
    // The prestige reset: every hero at level 0, no contribution, no upgrades.
    static void heroDataReset();
    // True when the coins cover one level of at least one hero.
    static bool isSingleBuyPosible();

    // The pricing and contribution rules on their own, for the designer tools.
    static BigNumber priceForLevel(const std::string& basePrice, int currentLevel, int k);
    static BigNumber contributionAtLevel(const std::string& baseDps, const std::string& baseDpsExp, bool tappingHero,
                                         int level);
    // 1.07^(level - 1) x 100 as a whole number up to level 501; beyond, a
    // level brings a tenth of the damage per coin of those below, less with
    // every level after, and from level
    // 50,001 on the factor holds. Positive and never falling.
    static BigNumber contributionFactor(int level);

    std::unique_ptr<DBHero> hero;
    std::unique_ptr<DBMyHero> myHero;
};
