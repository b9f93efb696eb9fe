// Opening the ARTIFACTS tab with many slots, and entering a scene of many
// touchable nodes. "ArtifactTabOpen/N": N slots (at most ArtifactData::
// kMaxSlots), the time from the tab's press through the first frame that
// shows it (press_ms: the press alone; close_ms: the close, untimed), with
// the heap allocations of one opening. "SceneEnter/N": N nodes with a touch
// listener each join the running scene and leave it again; the time should
// grow in step with N.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "panels/ArtifactList.h"
#include "panels/ClickerMarket.h"

namespace {

using benchgame::frame;

void BM_ArtifactTabOpen(benchmark::State& state) {
    if (!benchgame::launch()) return state.SkipWithError("the game did not start");
    for (int i = 0; i < 120; ++i) frame();
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::ArtifactSlotNumber, int(state.range(0)));
    ClickerMarket* market = ClickerMarket::sharedManager();
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchgame::allocations.load();
        const auto start = std::chrono::steady_clock::now();
        // The tab's press (the tutorial's lock on the tabs aside), then the
        // frame that shows the panel.
        market->setButton(ClickerMarket::kArtifactList);
        const auto mid = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        state.counters["press_ms"] = std::chrono::duration<double, std::milli>(mid - start).count();
        allocs = benchgame::allocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!ArtifactList::getInstance()) return state.SkipWithError("the tab did not open");
        // Closed again (untimed): the panel slides down over a few frames.
        const auto closeStart = std::chrono::steady_clock::now();
        market->setButton(ClickerMarket::kArtifactList);
        for (int i = 0; i < 90 && (ArtifactList::getInstance() || market->isClosing()); ++i) frame();
        state.counters["close_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closeStart).count();
    }
    state.counters["slots"] = double(ArtifactData::getArtifactSlotNumber());
    state.counters["listeners"] = double(engine::Director::getInstance()->getEventDispatcher()->listenerCount());
    state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_ArtifactTabOpen)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SceneEnter(benchmark::State& state) {
    if (!benchgame::launch()) return state.SkipWithError("the game did not start");
    engine::Director* director = engine::Director::getInstance();
    engine::Node* grid = engine::Node::create();
    grid->retain();
    for (long i = 0; i < state.range(0); ++i) {
        engine::Node* button = engine::Node::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
        grid->addChild(button);
    }
    for (auto _ : state) {
        director->getRunningScene()->addChild(grid);
        grid->removeFromParentAndCleanup(false);
    }
    grid->release();
    state.counters["nodes"] = double(state.range(0));
}
BENCHMARK(BM_SceneEnter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
