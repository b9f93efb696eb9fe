// Cost of the open hero list, which refreshes every 0.2 s of game time while
// the autoplay bot runs the game hundreds of times faster than real time.
// "refresh unchanged": the 0.2 s refresh when nothing moved; "refresh coins":
// the refresh after the coins changed (every row's button checked again);
// "frame": one 1/60 s frame of the battle with the list up; "buy": one level
// of a hero bought through the list's rules (wallet, hero row, damage base);
// "market markers": the market's once-a-second check of its two markers;
// "price sum by artifacts": one 100-level price sum of the last hero with 0,
// 11 and 26 artifacts owned (its cost must not grow with them); "x100 press":
// the selector's step to 100 levels with every hero and artifact, each row's
// sum new (the target is 2 ms).
// The list shows every catalogue hero. Also counts heap allocations.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/DBArtifact.h"
#include "data/DBResourceInfo.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "game/GameApp.h"
#include "panels/ClickerMarket.h"
#include "panels/HeroList.h"

namespace {

using benchgame::frame;

// The in-memory coins, as the battle leaves them between two saves.
void setCoins(const std::string& mantissa, const std::string& exponent) {
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kCoins);
    row->amount = mantissa;
    row->amountExp = exponent;
}

HeroList* openHeroList() {
    if (!benchgame::isLaunched()) {
        if (!benchgame::launch()) return nullptr;
        for (int i = 0; i < 120; ++i) frame();
    }
    if (!HeroList::getInstance()) {
        // Rich enough to see every hero's row.
        setCoins("1", "60");
        ClickerMarket* market = ClickerMarket::sharedManager();
        market->bttonCallBack(market->getTabButtons()[2]);
        for (int i = 0; i < 60; ++i) frame();
    }
    return HeroList::getInstance();
}

void BM_HeroListRefreshUnchanged(benchmark::State& state) {
    HeroList* list = openHeroList();
    if (!list) return state.SkipWithError("the hero list did not open");
    list->updateData();
    const long long before = benchgame::allocations.load();
    for (auto _ : state) list->updateData();
    state.counters["rows"] = list->getVisibleRows();
    state.counters["allocs"] = double(benchgame::allocations.load() - before) / double(state.iterations());
}

void BM_HeroListRefreshCoins(benchmark::State& state) {
    HeroList* list = openHeroList();
    if (!list) return state.SkipWithError("the hero list did not open");
    long long i = 0;
    const long long before = benchgame::allocations.load();
    for (auto _ : state) {
        setCoins(i++ % 2 ? "123456" : "654321", "50");
        list->updateData();
    }
    state.counters["rows"] = list->getVisibleRows();
    state.counters["allocs"] = double(benchgame::allocations.load() - before) / double(state.iterations());
}

void BM_HeroListFrame(benchmark::State& state) {
    HeroList* list = openHeroList();
    if (!list) return state.SkipWithError("the hero list did not open");
    for (auto _ : state) frame();
    state.counters["rows"] = list->getVisibleRows();
}

void BM_HeroListBuyLevel(benchmark::State& state) {
    HeroList* list = openHeroList();
    if (!list) return state.SkipWithError("the hero list did not open");
    setCoins("1", "5000");
    for (auto _ : state) {
        if (!HeroList::buyHeroLevels(1, 1)) return state.SkipWithError("the purchase failed");
    }
    state.counters["level"] = GameApp::sharedApplication()->heroList[1]->myHero->myHeroLevel;
}

void BM_MarketMarkers(benchmark::State& state) {
    if (!openHeroList()) return state.SkipWithError("the game did not start");
    setCoins("0", "0");  // nothing affordable: every hero's price is tried
    ClickerMarket* market = ClickerMarket::sharedManager();
    for (auto _ : state) market->alertIconSchedule(1.0f);
    state.counters["heroes"] = double(GameApp::sharedApplication()->heroList.size());
}

// Owns the first `count` catalogue artifacts (they are only ever added).
bool ownArtifacts(std::size_t count) {
    const std::vector<DBArtifact*>& catalogue = DBArtifact::getAllArtifactInfo();
    std::vector<ArtifactData*>& owned = GameApp::sharedApplication()->artifactList;
    if (count > catalogue.size() || owned.size() > count) return false;
    while (owned.size() < count) ArtifactData::createArtifactInDatabase(catalogue[owned.size()]->artifactId);
    return true;
}

void BM_PriceSum100ByArtifacts(benchmark::State& state) {
    if (!openHeroList()) return state.SkipWithError("the hero list did not open");
    if (!ownArtifacts(std::size_t(state.range(0)))) return state.SkipWithError("not so many artifacts");
    HeroData* hero = GameApp::sharedApplication()->heroList.back();
    const int level = hero->myHero->myHeroLevel;
    // A new level each time, in a band wider than the sums the list keeps,
    // so that every sum is worked out.
    long long i = 0;
    const long long before = benchgame::allocations.load();
    for (auto _ : state) {
        hero->myHero->myHeroLevel = 1 + int(i++ % 5000);
        benchmark::DoNotOptimize(HeroList::priceForLevels(hero, 100));
    }
    state.counters["allocs"] = double(benchgame::allocations.load() - before) / double(state.iterations());
    hero->myHero->myHeroLevel = level;
}

void BM_Times100PressEveryHeroAndArtifact(benchmark::State& state) {
    HeroList* list = openHeroList();
    if (!list) return state.SkipWithError("the hero list did not open");
    if (!ownArtifacts(DBArtifact::getAllArtifactInfo().size())) return state.SkipWithError("no artifacts");
    std::vector<HeroData*>& heroes = GameApp::sharedApplication()->heroList;
    for (auto _ : state) {
        state.PauseTiming();
        for (HeroData* hero : heroes) ++hero->myHero->myHeroLevel;  // sums not seen before
        list->setAmount(25);
        state.ResumeTiming();
        list->setAmount(100);
    }
    state.counters["rows"] = list->getVisibleRows();
    state.counters["artifacts"] = double(GameApp::sharedApplication()->artifactList.size());
}

BENCHMARK(BM_HeroListRefreshUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeroListRefreshCoins)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeroListFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarketMarkers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeroListBuyLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceSum100ByArtifacts)->Arg(0)->Arg(11)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Times100PressEveryHeroAndArtifact)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
