// The process may be killed at any instant of play. A child process fights
// zone after zone (every tap kills) and reports after each frame what it has
// saved; it is killed at a chosen moment. The position and coins on disk must
// then be at least those last reported, and the next start must put the
// battle at that position, inside its zone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "ChildRun.h"
#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/EventDispatcher.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

struct Progress {
    int zone = 0, index = 0;
    std::string coins = "0";  // text form
    bool valid = false;
};

// Progress in fight order: a later zone, or a later opponent of the same zone.
bool notBehind(const Progress& stored, const Progress& reported) {
    if (stored.zone != reported.zone) return stored.zone > reported.zone;
    return stored.index >= reported.index;
}

ZoneNode* battle() { return GameApp::sharedApplication()->battleNode; }

// The child: fights and reports "zone index coins" after every frame, until killed.
[[noreturn]] void playAndReport(const std::string& dataDir, int fd) {
    if (!childrun::launchAndStartFight(dataDir)) ::_exit(3);
    // Enough for every opponent the fight can reach: no boss is ever lost.
    Resources::sharedManager()->addResource(resource::kTapDamage, CC::getValueForText("1e300"));
    for (long long n = 0;; ++n) {
        if (n % 6 == 0) gamefixture::tapAt(engine::Vec2(360, 640));
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        ZoneNode* b = battle();
        const std::string coins = CC::getTextForValue(Resources::sharedManager()->amountOfResource(resource::kCoins));
        childrun::writeLine(fd,
                            std::to_string(b->getZoneId()) + " " + std::to_string(b->getOpponentIndex()) + " " + coins);
    }
}

// The child of the next start: reports where the battle stands, then exits.
[[noreturn]] void startAndReport(const std::string& dataDir, int fd) {
    if (!childrun::launchAndStartFight(dataDir)) ::_exit(3);
    ZoneNode* b = battle();
    const std::string coins = CC::getTextForValue(Resources::sharedManager()->amountOfResource(resource::kCoins));
    childrun::writeLine(fd, std::to_string(b->getZoneId()) + " " + std::to_string(b->getOpponentIndex()) + " " +
                                std::to_string(b->getOpponentCount()) + " " + coins);
    ::_exit(0);
}

class BattleKill : public childrun::KillTest<> {};

TEST_F(BattleKill, AKillAtAnyInstantOfPlayKeepsThePositionAndCoinsLastSaved) {
    constexpr int kRuns = 10;
    int advancedZones = 0;
    for (int run = 0; run < kRuns; ++run) {
        const std::string dir = folder("run" + std::to_string(run));
        // From early in the fight to well into it, a little later each run.
        const auto killAfter = std::chrono::milliseconds(20 + run * 97);
        const std::string played = childrun::run([&](int fd) { playAndReport(dir, fd); }, {.killAfter = killAfter}).out;

        Progress reported;
        char coins[512] = {0};
        const std::string line = childrun::lastWholeLine(played);
        reported.valid = std::sscanf(line.c_str(), "%d %d %511s", &reported.zone, &reported.index, coins) == 3;
        ASSERT_TRUE(reported.valid) << "the child reported nothing before the kill (run " << run << ")";
        reported.coins = coins;
        advancedZones += reported.zone > 1;

        const std::string started = childrun::run([&](int fd) { startAndReport(dir, fd); }).out;
        Progress next;
        int count = 0;
        char nextCoins[512] = {0};
        ASSERT_EQ(std::sscanf(started.c_str(), "%d %d %d %511s", &next.zone, &next.index, &count, nextCoins), 4)
            << "the next start did not reach the fight (run " << run << ")";
        next.coins = nextCoins;

        EXPECT_GE(next.index, 0) << "run " << run;
        EXPECT_LT(next.index, count) << "run " << run;
        EXPECT_TRUE(notBehind(next, reported))
            << "run " << run << ": reported zone " << reported.zone << " index " << reported.index
            << ", restarted at zone " << next.zone << " index " << next.index;
        // Only the writes after the last report may be newer: at most one zone change.
        EXPECT_LE(next.zone, reported.zone + 1) << "run " << run << ": a zone was skipped";
        EXPECT_FALSE(CC::isSmaller(CC::getValueForText(next.coins), CC::getValueForText(reported.coins)))
            << "run " << run << ": coins " << next.coins << " after " << reported.coins << " were reported";
    }
    EXPECT_GT(advancedZones, 0) << "no run got past zone 1: the kills never hit a zone change";
}

// The fight of playAndReport is the same in every run (every tap kills, no
// boosts, skills or artifacts), so the coins are a function of the position:
// a reward lost shows as fewer coins at a position, a reward paid twice as
// more. An uninterrupted run gives the table; every killed run, restarted,
// must stand at a position of the table with exactly its coins.
const char* const kAmbiguous = "?";

std::map<std::pair<int, int>, std::string> coinsByPosition(const std::string& out) {
    std::map<std::pair<int, int>, std::string> table;
    // The kill may cut the last line short.
    std::istringstream lines(out.substr(0, out.rfind('\n') + 1));
    int zone = 0, index = 0;
    std::string coins;
    while (lines >> zone >> index >> coins) {
        // A position met twice with other coins (a lost boss, farmed) says nothing.
        auto [at, added] = table.emplace(std::make_pair(zone, index), coins);
        if (!added && at->second != coins) at->second = kAmbiguous;
    }
    return table;
}

TEST_F(BattleKill, AKillAtARandomInstantNeitherLosesNorDoublesTheRewardOfTheOpponentBeaten) {
    // A few dozen in the normal run; TB_KILL_TRIALS=300 (and TB_KILL_SEED) for a long one.
    const char* trialsText = std::getenv("TB_KILL_TRIALS");
    const int trials = trialsText ? std::max(1, std::atoi(trialsText)) : 30;
    const char* seedText = std::getenv("TB_KILL_SEED");
    const unsigned seed = seedText ? unsigned(std::atoi(seedText)) : std::random_device{}();
    std::mt19937 random(seed);
    constexpr int kWindowMs = 400;

    const std::string reference = folder("reference");
    const auto table =
        coinsByPosition(childrun::run([&](int fd) { playAndReport(reference, fd); },
                                      {.killAfter = std::chrono::milliseconds(3 * kWindowMs), .keepAll = true})
                            .out);
    ASSERT_GT(table.size(), 20u) << "the uninterrupted fight got nowhere";
    const auto last = table.rbegin()->first;

    std::uniform_int_distribution<int> instant(1, kWindowMs * 1000);  // 0 would wait for an exit
    int beyondTable = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const std::string dir = folder("trial" + std::to_string(trial));
        const int killUs = instant(random);
        childrun::run([&](int fd) { playAndReport(dir, fd); }, {.killAfter = std::chrono::microseconds(killUs)});

        const std::string started = childrun::run([&](int fd) { startAndReport(dir, fd); }).out;
        int zone = 0, index = 0, count = 0;
        char coins[512] = {0};
        ASSERT_EQ(std::sscanf(started.c_str(), "%d %d %d %511s", &zone, &index, &count, coins), 4)
            << "seed " << seed << " trial " << trial << ": the next start did not reach the fight";
        const auto at = table.find({zone, index});
        if (at == table.end()) {
            // A child faster than the reference run went past its end.
            EXPECT_TRUE(std::make_pair(zone, index) > last)
                << "seed " << seed << " trial " << trial << ": restarted at zone " << zone << " index " << index
                << ", a position the fight never stands at";
            ++beyondTable;
            continue;
        }
        ASSERT_NE(at->second, kAmbiguous) << "the fight of the reference run is not the same every time";
        EXPECT_EQ(coins, at->second) << "seed " << seed << " trial " << trial << " (kill after " << killUs
                                     << " us): zone " << zone << " index " << index;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    EXPECT_LT(beyondTable, std::max(1, trials / 4)) << "the reference run is too short to judge the trials";
}

}  // namespace
