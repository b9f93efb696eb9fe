// The changes of the prestige loop that span two writes land whole: a child
// process repeats one of them frame after frame and is killed (SIGKILL) at a
// random instant; the next start must find a state in which both halves
// agree. Each case keeps a relation that a half-landed change would break
// (points spent against artifacts owned, bucks against slots, stock against
// bucks and coins, rewards paid against steps collected, points against resets).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "ChildRun.h"
#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBArtifact.h"
#include "data/DBResourceInfo.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AchievementList.h"
#include "panels/ArtifactList.h"
#include "panels/HeroSoulPanel.h"

namespace {

using CC = ClickerCalculation;

// Set in the same change as a case's starting state, so it is true exactly when that state has
// landed. A kill before that leaves it false and the next child prepares again.
constexpr const char* kPrepared = "killTestPrepared";

BigNumber num(const std::string& t) { return CC::getValueForText(t); }
std::string text(const BigNumber& v) { return CC::getTextForValue(v); }
std::string amount(int id) { return text(Resources::sharedManager()->amountOfResource(id)); }
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
GameApp* game() { return GameApp::sharedApplication(); }
int counter(int kind) { return std::stoi(AchievementData::getCurrentStepValue(kind, "0")); }

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

// Sets a wallet row to an amount (inside the caller's change).
void setAmount(int id, const std::string& value) {
    // The stored row is written first and the wallet then loaded again, so the amounts in memory
    // match the database before the next step uses them.
    gamefixture::setStoredAmount(id, value);
    Resources::sharedManager()->loadData();
}

// Gives the first achievement of that kind and null when there is none; index is written only on a
// match. The callers below use the result directly, so the kind must be in the list.
AchievementData* achievementOfKind(int kind, int* index = nullptr) {
    for (size_t i = 0; i < game()->achievementList.size(); ++i)
        if (game()->achievementList[i]->info->achieveType == kind) {
            if (index) *index = int(i);
            return game()->achievementList[i];
        }
    return nullptr;
}

// A case is run by many processes in turn on one save. So step must be able to go on from any
// state an earlier kill left, and check must accept each state that whole changes can produce.
struct KillCase {
    const char* name;
    std::function<void(SaveTransaction&)> prepare;  // the starting state, once
    std::function<void()> step;                     // the change, repeated every frame
    std::function<std::string()> check;             // "" when the halves agree
};

// Sum of 200 + 50 i for i below n: the points n artifact purchases cost.
long long artifactCosts(long long n) { return 200 * n + 25 * n * (n - 1); }
// Sum of 20 + 10 k for k below n: the bucks of n slots bought after the first four.
long long slotCosts(long long n) { return 20 * n + 5 * n * (n - 1); }

// In each case the step also leads back to the start when the change has nothing more to work on,
// or has so large a supply that it need not. Going back is itself one change and may be hit by the
// kill as well.
const KillCase kCases[] = {
    {"reset",
     [](SaveTransaction& change) {
         change.setInteger(SettingsKeys::CurrentZoneId, 51);
         game()->heroList[0]->myHero->myHeroLevel = 10;
         game()->heroList[0]->myHero->updateDatabase();
     },
     [] {
         // The zone tells which half of the cycle is next: at 51 the reset runs, otherwise zone
         // and hero level are put back together for the next one.
         if (DBZone::getZoneId() == 51) {
             HeroSoulPanel::performReset(GameApp::sharedApplication()->screenContext(),
                                         HeroSoulPanel::currentPrestigePoints());
             return;
         }
         SaveTransaction again;
         again.setInteger(SettingsKeys::CurrentZoneId, 51);
         game()->heroList[0]->myHero->myHeroLevel = 10;
         game()->heroList[0]->myHero->updateDatabase();
         again.commit();
     },
     [] {
         const int resets = counter(achievementKind::kPrestiges);
         // Each reset from this state pays 220 points and none are spent, so after 3 resets both
         // totals must read 660.
         const std::string want = std::to_string(220 * resets);
         if (amount(resource::kPrestige) != want || amount(resource::kLifetimePrestige) != want)
             return "points " + amount(resource::kPrestige) + "/" + amount(resource::kLifetimePrestige) + " after " +
                    std::to_string(resets) + " resets";
         const int zone = DBZone::getZoneId();
         const int level = game()->heroList[0]->myHero->myHeroLevel;
         // Only two states are whole: zone 51 with the hero at level 10, or zone 1 with level 0
         // and an empty hero total. Zone 1 with level 10, for example, is half a reset and gets
         // reported.
         const bool before = zone == 51 && level == 10;
         const bool after =
             zone == 1 && level == 0 && settings()->getIntegerForKey(SettingsKeys::TotalHeroList, -1) == 0;
         if (!before && !after)
             return "zone " + std::to_string(zone) + " with the hero at level " + std::to_string(level);
         return std::string();
     }},
    {"artifact bought",
     [](SaveTransaction& change) {
         // Slots and points far beyond need, so neither soon stops the purchases.
         change.setInteger(SettingsKeys::ArtifactSlotNumber, 100000);
         setAmount(resource::kPrestige, "1000000000");
     },
     [] { ArtifactList::buyRandomArtifact(); },
     [] {
         const long long n = static_cast<long long>(game()->artifactList.size());
         // For 3 artifacts the cost is 200 + 250 + 300 = 750, so 999999250 points must be left.
         const std::string want = std::to_string(1000000000LL - artifactCosts(n));
         if (amount(resource::kPrestige) != want)
             return amount(resource::kPrestige) + " points with " + std::to_string(n) + " artifacts";
         // The achievement count is a third part of the same purchase and has to match the
         // artifacts owned too.
         if (counter(achievementKind::kArtifactsBought) != n) return std::string("the purchase count lost step");
         return std::string();
     }},
    {"artifact level",
     [](SaveTransaction&) {
         ArtifactData::createArtifactInDatabase(DBArtifact::getAllArtifactInfo()[0]->artifactId);
         setAmount(resource::kPrestige, "1000000000");
     },
     [] {
         ArtifactData* a = game()->artifactList[0];
         if (ArtifactList::upgradeArtifact(0)) return;
         SaveTransaction again;  // at the top: back to level 1 with the points of the start
         a->myArtifact->myArtifactLevel = 1;
         a->myArtifact->updateDatabase();
         setAmount(resource::kPrestige, "1000000000");
         again.commit();
     },
     [] {
         const ArtifactData* a = game()->artifactList[0];
         long long spent = 0;
         // The list counts from 0, so entry 1 holds the price of going from level 1 to 2; the
         // points are the second field of the price. At level 3 entries 1 and 2 are summed, at
         // level 1 nothing.
         for (int level = 1; level < a->myArtifact->myArtifactLevel; ++level)
             spent += std::stoll(textParse::split((*a->artifact->levels)[size_t(level)].price, ",")[1]);
         const std::string want = std::to_string(1000000000LL - spent);
         if (amount(resource::kPrestige) != want)
             return amount(resource::kPrestige) + " points at level " + std::to_string(a->myArtifact->myArtifactLevel);
         return std::string();
     }},
    {"slot", [](SaveTransaction&) { setAmount(resource::kBucks, "1000000000"); }, [] { ArtifactList::buySlot(); },
     [] {
         const long long bought = ArtifactData::getArtifactSlotNumber() - 4;
         // Three slots bought after the first four cost 20 + 30 + 40 = 90, which leaves 999999910
         // bucks.
         const std::string want = std::to_string(1000000000LL - slotCosts(bought));
         if (amount(resource::kBucks) != want)
             return amount(resource::kBucks) + " bucks with " + std::to_string(bought) + " slots bought";
         return std::string();
     }},
    {"deal",
     [](SaveTransaction& change) {
         change.setString(SettingsKeys::OthersDate, GameApp::getCurrentDate());
         // Five bags at 5 bucks each need 25 of the 100, so the stock runs out before the money
         // does.
         change.setInteger(SettingsKeys::TagGoldBag, 5);
         setAmount(resource::kBucks, "100");
     },
     [] {
         if (HeroSoulPanel::buyDeal(GameApp::sharedApplication()->screenContext(), HeroSoulPanel::kGoldBag)) return;
         // Stock, bucks and coins go back in one change, because the check ties all three
         // together: 3 bags sold must mean 85 bucks and three times the value of a bag in coins.
         SaveTransaction again;
         again.setInteger(SettingsKeys::TagGoldBag, 5);
         setAmount(resource::kBucks, "100");
         setAmount(resource::kCoins, "0");
         again.commit();
     },
     [] {
         const int sold = 5 - HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag);
         if (amount(resource::kBucks) != std::to_string(100 - 5 * sold))
             return amount(resource::kBucks) + " bucks after " + std::to_string(sold) + " bags";
         const BigNumber coins = CC::multiplication(HeroSoulPanel::goldBagValue(), num(std::to_string(sold)));
         if (amount(resource::kCoins) != text(coins))
             return amount(resource::kCoins) + " coins after " + std::to_string(sold) + " bags";
         return std::string();
     }},
    {"achievement reward", [](SaveTransaction&) { setAmount(resource::kBucks, "0"); },
     [] {
         int row = 0;
         AchievementData* a = achievementOfKind(achievementKind::kTaps, &row);
         if (AchievementList::collectReward(row)) return;
         SaveTransaction again;  // every step waiting again, no bucks
         std::string status;
         // Builds one "1" for each step, joined by semicolons: three steps give "1;1;1".
         for (size_t i = 0; i < a->statuses.size(); ++i) status += (i ? ";1" : "1");
         a->myAchieve->achieveStatus = status;
         a->myAchieve->updateDatabase();
         setAmount(resource::kBucks, "0");
         again.commit();
         a->updateAchieveStatus();
     },
     [] {
         const AchievementData* a = achievementOfKind(achievementKind::kTaps);
         long long paid = 0;
         for (size_t i = 0; i < a->statuses.size(); ++i)
             if (a->statuses[i] == "2") paid += std::stoll(a->rewards[i]);
         if (amount(resource::kBucks) != std::to_string(paid))
             return amount(resource::kBucks) + " bucks for rewards worth " + std::to_string(paid);
         return std::string();
     }},
};

// Runs in the child until the kill ends it. The codes 3 and 4 tell a failed start from a failed
// preparation, and _exit leaves without running the exit handlers inherited from the test process.
[[noreturn]] void repeatChange(const KillCase& c, const std::string& dir, int fd) {
    if (!childrun::launchAndStartFight(dir)) ::_exit(3);
    if (!settings()->getBoolForKey(kPrepared, false)) {
        SaveTransaction change;
        change.setBool(kPrepared, true);
        c.prepare(change);
        if (!change.commit()) ::_exit(4);
    }
    for (long long n = 0;; ++n) {
        c.step();
        frame();
        childrun::writeLine(fd, std::to_string(n));
    }
}

[[noreturn]] void startAndCheck(const KillCase& c, const std::string& dir, int fd) {
    if (!childrun::launchAndStartFight(dir)) ::_exit(3);
    // Without the flag the kill came before the starting state was saved; there is no relation to
    // check yet, and starting at all is enough.
    const std::string problem = settings()->getBoolForKey(kPrepared, false) ? c.check() : std::string();
    childrun::writeLine(fd, problem.empty() ? "ok" : "broken: " + problem);
    ::_exit(0);
}

class PrestigeKill : public childrun::KillTest<::testing::TestWithParam<int>> {};

TEST_P(PrestigeKill, AKillAtAnyInstantLeavesBothHalvesInStep) {
    const KillCase& c = kCases[GetParam()];
    const char* trialsText = std::getenv("TB_KILL_TRIALS");
    // A fifth of the requested number, but at least one: 100 gives 20 trials, and text that is no
    // number gives 1. Without the variable there are 6.
    const int trials = trialsText ? std::max(1, std::atoi(trialsText) / 5) : 6;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> instant(1, 250000);
    // One saved game through all the trials: each kill lands on the state the
    // kills before it left.
    const std::string dir = folder("game");
    for (int trial = 0; trial < trials; ++trial) {
        const int killUs = instant(random);
        childrun::run([&](int fd) { repeatChange(c, dir, fd); }, {.killAfter = std::chrono::microseconds(killUs)});
        // A second child does the check, so the verdict comes from a start that reads only what is
        // on disk. One that ends early writes no "ok" and fails the comparison.
        const std::string verdict = childrun::run([&](int fd) { startAndCheck(c, dir, fd); }).out;
        // An ASSERT, so the trials stop at the first broken save instead of going on from it. The
        // seed differs on each run, which is why the message carries the instant of the kill.
        ASSERT_EQ(verdict, "ok\n") << c.name << ", trial " << trial << ", kill after " << killUs << " us";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PrestigeKill, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = kCases[info.param].name;
                             // Test names may hold only letters, digits and underscores, so
                             // "artifact bought" becomes "artifact_bought".
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
