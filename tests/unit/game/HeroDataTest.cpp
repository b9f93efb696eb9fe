#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "data/ResourceIds.h"

namespace {
using CC = ClickerCalculation;
std::string full(const BigNumber& v) { return CC::getStringValueForData(v); }
}  // namespace

TEST(HeroPrice, LevelPrices) {
    struct Case {
        const char* base;
        int level, k;
        const char* price;
    };
    const Case cases[] = {
        {"50", 0, 1, "50"},             // a new hero pays its base price
        {"50", 9, 1, "90"},             // floor(1.07^9 x 100) = 183, kept to three digits
        {"1e3", 0, 1, "1000"},          // a base with an exponent
        {"400", 1, 3, "400"},           // n = 3: 400 x 122 kept to three digits, then / 100
        {"1234567", 0, 11, "2419700"},  // a long base keeps its digits: 1234567 x 196 / 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + std::string(" level ") + std::to_string(c.level));
        EXPECT_EQ(full(HeroData::priceForLevel(c.base, c.level, c.k)), c.price);
    }
    // Beyond 500 levels the price is the sum of the chunk prices.
    EXPECT_EQ(full(HeroData::priceForLevel("50", 0, 601)),
              full(CC::addition(HeroData::priceForLevel("50", 0, 501), HeroData::priceForLevel("50", 0, 101))));
    // A damaged catalogue price reads as 0 (the game then charges its floor of 100).
    EXPECT_EQ(full(HeroData::priceForLevel("5x0", 0, 1)), "0");
}

TEST(HeroContribution, TappingHeroCountsItsLevelsUpToTen) {
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(full(HeroData::contributionAtLevel("999", "0", true, level)), std::to_string(level));
    EXPECT_EQ(full(HeroData::contributionAtLevel("6", "0", true, 11)), "11");
    EXPECT_EQ(full(HeroData::contributionAtLevel("5", "0", false, 1)), "5");
}

TEST(HeroContribution, FactorStaysPositiveAndNeverFalls) {
    EXPECT_EQ(full(HeroData::contributionFactor(250)), "2072815360");
    BigNumber previous = HeroData::contributionFactor(1);
    EXPECT_EQ(full(previous), "100");
    const auto check = [&previous](int level) {
        const BigNumber factor = HeroData::contributionFactor(level);
        ASSERT_FALSE(CC::isNumberZero(factor)) << level;
        ASSERT_FALSE(CC::isSmaller(factor, previous)) << level;
        previous = factor;
    };
    for (int level = 2; level <= 60000; ++level) ASSERT_NO_FATAL_FAILURE(check(level));
    for (int level = 60000; level <= 1000000; level += 997) ASSERT_NO_FATAL_FAILURE(check(level));
    // Level 251 carries 1.07^250 x 100 = 2217912...: above the 32-bit range, in order.
    EXPECT_EQ(full(HeroData::contributionFactor(251)).substr(0, 6), "221791");
    const BigNumber dps = HeroData::contributionAtLevel("5", "0", false, 300);
    EXPECT_TRUE(CC::isSmaller(HeroData::contributionAtLevel("5", "0", false, 299), dps));
}

// Past level 501: the factor's leading digits and power of ten at a few
// levels, and the damage a level adds per coin, which drops at level 501,
// falls as levels stack and ends at level 50,001, where the factor holds.
TEST(HeroContribution, FactorPastLevel501) {
    struct Case {
        int level;
        const char* lead;  // the first four digits
        int exponent;      // of the factor as a whole number
    };
    const Case cases[] = {
        {501, "4919", 16},     // 1.07^500 x 100, the last exponential level
        {502, "4953", 16},     // + 0.7 % of it: a tenth of the 7 % below
        {1001, "2558", 17},    // about 5 times level 501
        {5001, "3346", 18},    //
        {20001, "2200", 19},   //
        {50001, "4584", 19},   // the top: about 930 times level 501
        {50002, "4584", 19},   // held from there on
        {1000000, "4584", 19}  // up to the level clamp
    };
    const auto log10Of = [](const BigNumber& v) {
        const std::string digits = full(v);
        return double(digits.size() - 1) + std::log10(std::stod("0." + digits) * 10);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string digits = full(HeroData::contributionFactor(c.level));
        EXPECT_EQ(digits.substr(0, 4), c.lead);
        EXPECT_EQ(int(digits.size()) - 1, c.exponent);
    }
    EXPECT_EQ(full(HeroData::contributionFactor(50001)), full(HeroData::contributionFactor(1000000)));

    // log10 of the damage the next level adds per coin of its price.
    const auto perCoin = [&](int level) {
        const BigNumber gain =
            CC::subtraction(HeroData::contributionFactor(level + 1), HeroData::contributionFactor(level));
        return log10Of(gain) - log10Of(HeroData::priceForLevel("100", level, 1));
    };
    double before = perCoin(501);
    for (int level : {1000, 2500, 5000, 10000, 20000, 40000, 49900}) {
        const double now = perCoin(level);
        EXPECT_LT(now, before) << level;
        before = now;
    }
    // The first level past 501 brings a tenth of the damage per coin
    // of the levels below it, and a tenth of its own by level 20,000.
    EXPECT_LT(perCoin(501), perCoin(499) - std::log10(4.0));
    EXPECT_LT(perCoin(20000), perCoin(501) - 1);
}

class HeroDataTest : public EconomyFixture {
protected:
    // Two heroes of its own: the tapping hero 1 and a DPS hero 2 with upgrades.
    void useSmallCatalogue() {
        catalogue(
            "DELETE FROM hero; DELETE FROM upgrade;"
            "INSERT INTO hero (hero_id,hero_name,hero_kind,hero_price,hero_dps,hero_dps_exp,hero_order) VALUES"
            " (2,'Second',2,'50','5','0',2),(1,'Tapper',1,'10','6','0',1),(3,'Third',2,'1e3','20','0',3);"
            "INSERT INTO upgrade (upgrade_id,hero_id,upgrade_name,unlock_level,sort_key,upgrade_price,"
            "upgrade_effect) VALUES (12,2,'b',10,2,'100','103,50'),(15,2,'a',25,1,'500','102,20'),"
            "(16,2,'c',50,2,'900','103,100');");
        player("DELETE FROM my_hero");
        reloadEconomy();
    }
    HeroData* hero(int heroId) {
        for (HeroData* h : game()->heroList)
            if (h->myHero->heroId == heroId) return h;
        return nullptr;
    }
};

TEST_F(HeroDataTest, NewGameCreatesHeroesInOrder) {
    useSmallCatalogue();
    ASSERT_EQ(game()->heroList.size(), 3u);
    EXPECT_EQ(game()->heroList[0]->myHero->heroId, 1);
    EXPECT_EQ(game()->heroList[1]->myHero->heroId, 2);
    EXPECT_EQ(game()->heroList[2]->myHero->heroId, 3);
    EXPECT_EQ(game()->heroList[0]->myHero->myHeroLevel, 1);
    EXPECT_EQ(full(game()->heroList[0]->getDPS()), "1");
    EXPECT_EQ(game()->heroList[1]->myHero->myHeroLevel, 0);
    EXPECT_EQ(full(game()->heroList[1]->getDPS()), "0");
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_hero WHERE upgrade_list='0' AND ext9='0'"), 3);
    // Upgrades by sort key; equal keys keep load order.
    const auto& ups = *hero(2)->hero->upgrades;
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(ups[0].upgradeId, 15);
    EXPECT_EQ(ups[1].upgradeId, 12);
    EXPECT_EQ(ups[2].upgradeId, 16);
    // A second load makes no new rows.
    reloadEconomy();
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_hero"), 3);
}

TEST_F(HeroDataTest, ShippedCatalogueHasAPlayableRoster) {
    const auto& heroes = DBHero::getAllHeroInfo();
    ASSERT_GE(heroes.size(), 30u);
    EXPECT_TRUE(heroes[0]->isTappingHero());
    for (std::size_t i = 1; i < heroes.size(); ++i) {
        SCOPED_TRACE(heroes[i]->heroName);
        EXPECT_FALSE(heroes[i]->isTappingHero());
        ASSERT_GE(heroes[i]->upgrades->size(), 5u);
        bool dps = false;
        int lastLevel = 0;
        for (const DBUpgrade& u : *heroes[i]->upgrades) {
            int res = 0;
            std::string percent;
            ASSERT_TRUE(u.getEffect(res, percent));
            EXPECT_TRUE(res == 102 || res == 103) << res;
            dps |= res == 103;
            EXPECT_GT(u.unlockLevel, lastLevel);
            lastLevel = u.unlockLevel;
        }
        EXPECT_TRUE(dps);
        // Each hero gives at least as much damage per coin as the one before.
        const auto ratio = [](const DBHero* h) { return std::stod(h->heroDps) / std::stod(h->heroPrice); };
        if (i > 1) {
            EXPECT_GE(ratio(heroes[i]), ratio(heroes[i - 1]));
        }
    }
}

TEST_F(HeroDataTest, PricesAfterTheArtifactDiscount) {
    useSmallCatalogue();
    EXPECT_EQ(full(hero(2)->getBuyPriceForLevel(1)), "50");
    // The total discount counts up to 90 %: more never raises a price again
    // and no price becomes free.
    const struct {
        const char* percent;
        const char* price;
    } cases[] = {{"50", "25"}, {"89", "6"}, {"90", "5"}, {"100", "5"}, {"150", "5"}, {"1000", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        catalogue(std::string("DELETE FROM artifact WHERE artifact_id=90; DELETE FROM artifact_single WHERE "
                              "artifact_id=90;"
                              "INSERT INTO artifact (artifact_id,artifact_name,artifact_order) VALUES (90,'Free',1);"
                              "INSERT INTO artifact_single (artifact_single_id,artifact_id,level,price,effects) VALUES"
                              " (900,90,0,'1,10','306,0'),(901,90,1,'1,10','306,") +
                  c.percent + "');");
        player("DELETE FROM my_artifact");
        reloadEconomy();
        ArtifactData::createArtifactInDatabase(90);
        EXPECT_EQ(full(hero(2)->getBuyPriceForLevel(1)), c.price);
        // The same cap holds for skill and artifact prices.
        const BigNumber one = CC::getNewVector("1", "0");
        EXPECT_EQ(full(ArtifactData::getArtifactEffect(308, &one)), "1");
    }
}

TEST_F(HeroDataTest, KeptLevelPricesMatchTheFormulaInAnyOrder) {
    useSmallCatalogue();
    // Prices are kept by base price and level: the same level reached from
    // another current level, or asked again after the level moved back (a
    // reset), gives what the formula gives, on both sides of 500.
    HeroData* h = hero(2);
    const int levels[] = {0, 1, 499, 500, 501, 999, 1000, 2500, 501, 0};
    for (int level : levels)
        for (int k : {1, 7, 1}) {
            SCOPED_TRACE(std::to_string(level) + " +" + std::to_string(k));
            h->myHero->myHeroLevel = level;
            hero(3)->myHero->myHeroLevel = level;
            EXPECT_EQ(full(h->getBuyPriceForLevel(k)), full(HeroData::priceForLevel(h->hero->heroPrice, level, k)));
            EXPECT_NE(full(h->getBuyPriceForLevel(k)), full(hero(3)->getBuyPriceForLevel(k)));
        }
}

TEST_F(HeroDataTest, UpgradesBought) {
    useSmallCatalogue();
    HeroData* second = hero(2);
    const auto ups = *second->hero->upgrades;  // 15, 12, 16
    EXPECT_FALSE(second->isUpgradeBuy(ups[1]));
    second->setUpgradeInfo(ups[1]);
    EXPECT_EQ(second->myHero->upgradeList, "12");
    second->setUpgradeInfo(ups[0]);
    EXPECT_EQ(second->myHero->upgradeList, "12,15");
    EXPECT_TRUE(second->isUpgradeBuy(ups[0]));
    EXPECT_TRUE(second->isUpgradeBuy(ups[1]));
    EXPECT_FALSE(second->isUpgradeBuy(ups[2]));
    EXPECT_EQ(playerText("SELECT upgrade_list FROM my_hero WHERE hero_id=2"), "12,15");

    // A damaged list: the pieces that are numbers still count; the junk goes at the next save.
    player("UPDATE my_hero SET upgrade_list='12,x!,,15' WHERE hero_id=2");
    reloadEconomy();
    second = hero(2);
    EXPECT_TRUE(second->isUpgradeBuy((*second->hero->upgrades)[0]));
    EXPECT_FALSE(second->isUpgradeBuy((*second->hero->upgrades)[2]));
    second->setUpgradeInfo((*second->hero->upgrades)[2]);
    EXPECT_EQ(second->myHero->upgradeList, "12,15,16");

    int res = 0;
    std::string percent;
    DBUpgrade broken = ups[0];
    broken.upgradeEffect = "103;50";
    EXPECT_FALSE(broken.getEffect(res, percent));
    EXPECT_EQ(res, 0);
    EXPECT_EQ(percent, "0");
}

TEST_F(HeroDataTest, PrestigeResetAndAffordability) {
    useSmallCatalogue();
    EXPECT_FALSE(HeroData::isSingleBuyPosible());  // 0 coins; the cheapest level costs 10
    wallet()->addResource(resource::kCoins, num("10"));
    EXPECT_TRUE(HeroData::isSingleBuyPosible());

    // The answer is kept between the market's checks; each level counts.
    for (HeroData* h : game()->heroList) h->myHero->myHeroLevel = 20;
    BigNumber cheapest = hero(1)->getBuyPriceForLevel(1);
    for (HeroData* h : game()->heroList)
        if (CC::isSmaller(h->getBuyPriceForLevel(1), cheapest)) cheapest = h->getBuyPriceForLevel(1);
    ASSERT_TRUE(CC::isSmaller(num("10"), cheapest));
    EXPECT_FALSE(HeroData::isSingleBuyPosible());
    const BigNumber missing = CC::subtraction(cheapest, num("10"));
    wallet()->addResource(resource::kCoins, missing);
    EXPECT_TRUE(HeroData::isSingleBuyPosible());
    wallet()->subResource(resource::kCoins, missing);

    hero(2)->myHero->myHeroLevel = 30;
    hero(2)->myHero->myHeroDps = "25";
    hero(2)->setUpgradeInfo((*hero(2)->hero->upgrades)[0]);
    HeroData::heroDataReset();
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_hero WHERE my_hero_level=0 AND my_hero_dps='0' AND "
                       "my_hero_dps_exp='0' AND upgrade_list='0'"),
              3);
    EXPECT_TRUE(HeroData::isSingleBuyPosible());
}

TEST_F(HeroDataTest, RowOfAHeroNoLongerInTheCatalogue) {
    useSmallCatalogue();
    player("UPDATE my_hero SET hero_id=77 WHERE hero_id=3");
    reloadEconomy();  // hero 3 joins again at the end; the orphan row keeps its place
    ASSERT_EQ(game()->heroList.size(), 4u);
    const HeroData* orphan = hero(77);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->hero->heroId, 0);
    EXPECT_TRUE(orphan->hero->upgrades->empty());
    EXPECT_EQ(full(orphan->getBuyPriceForLevel(1)), "100");
    EXPECT_EQ(game()->heroList.back()->myHero->heroId, 3);
}

// A buyer who always takes the hero step with the most damage per coin, given
// a thousand clears of zone 400 (far more coins than the heroes can absorb),
// stops at the level where the contribution stops growing: no hero nears the
// level clamp. Steps are 500 levels from level 500 on (the first 500 levels
// cost nothing beside these coins), each charged a little under its price:
// every level of the step at least the price of its first.
TEST_F(HeroDataTest, GreedyBuyerWithTheCoinsOfZone400KeepsEveryHeroBelow100000) {
    BigNumber coins = CC::multiplication(DBZone::getZoneReward(400, 0, false), CC::getNewVector("9"));
    coins = CC::addition(coins, DBZone::getZoneReward(400, 9, true));
    coins = CC::multiplication(coins, CC::getNewVector("1000"));
    const auto log10Of = [](const BigNumber& v) {
        const std::string digits = full(v);
        if (digits.empty() || digits == "0") return -1e300;
        return double(digits.size() - 1) + std::log10(std::stod("0." + digits.substr(0, 15)) * 10);
    };
    struct Hero {
        const DBHero* row;
        int level = 500;
    };
    std::vector<Hero> heroes;
    for (const DBHero* row : DBHero::getAllHeroInfo()) heroes.push_back({row});
    ASSERT_GE(heroes.size(), 30u);
    constexpr int kStep = 500;
    const auto contribution = [](const Hero& h, int level) {
        return HeroData::contributionAtLevel(h.row->heroDps, h.row->heroDpsExp, h.row->isTappingHero(), level);
    };
    const auto stepPrice = [](const Hero& h) {
        return CC::multiplication(HeroData::priceForLevel(h.row->heroPrice, h.level, 1),
                                  CC::getNewVector(std::to_string(kStep)));
    };
    int steps = 0;
    for (;; ++steps) {
        ASSERT_LT(steps, 100000) << "the buyer never stops";
        int best = -1;
        double bestRatio = -1e300;
        for (size_t i = 0; i < heroes.size(); ++i) {
            const Hero& h = heroes[i];
            const BigNumber gain = CC::subtraction(contribution(h, h.level + kStep), contribution(h, h.level));
            const BigNumber price = stepPrice(h);
            if (CC::isNumberZero(gain) || CC::isSmaller(coins, price)) continue;
            const double ratio = log10Of(gain) - log10Of(price);
            if (ratio > bestRatio) {
                bestRatio = ratio;
                best = int(i);
            }
        }
        if (best < 0) break;
        coins = CC::subtraction(coins, stepPrice(heroes[size_t(best)]));
        heroes[size_t(best)].level += kStep;
    }
    EXPECT_FALSE(CC::isNumberZero(coins)) << "the coins ran out first: the test shows nothing";
    for (const Hero& h : heroes) {
        SCOPED_TRACE(h.row->heroName);
        EXPECT_LT(h.level, 100000);
        // Spreading paid: every hero was levelled past the first chunks.
        EXPECT_GT(h.level, 10000);
    }
}
