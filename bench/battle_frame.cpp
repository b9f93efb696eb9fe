// Per-frame cost of the headless battle: the game launched in a scratch data
// directory, then frames of 1/60 s. "idle": nothing but the characters'
// animations; "playing": heroes' DPS and five taps a second, opponents dying
// and replaced, coins paid. Also counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "battle/ZoneNode.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/EventDispatcher.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"

namespace {

using benchgame::frame;

ZoneNode* launchBattle() {
    if (!benchgame::launch()) return nullptr;
    for (int i = 0; i < 120; ++i) frame();
    GameApp* game = GameApp::sharedApplication();
    return game ? game->battleNode : nullptr;
}

void tap() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(1, engine::Vec2(360, 640));
    dispatcher->dispatchTouchEnded(1, engine::Vec2(360, 640));
}

void runFrames(benchmark::State& state, bool playing) {
    ZoneNode* battle = launchBattle();
    if (!battle) {
        state.SkipWithError("the game did not start");
        return;
    }
    if (playing) {
        // Strong enough that an opponent falls every few seconds: kills, rewards and runs happen.
        Resources::sharedManager()->addResource(resource::kDps, ClickerCalculation::getNewVector("3"));
        Resources::sharedManager()->addResource(resource::kTapDamage, ClickerCalculation::getNewVector("4"));
    }
    for (int i = 0; i < 600; ++i) {  // settle: ten seconds of play
        if (playing && i % 12 == 0) tap();
        frame();
    }
    long long frames = 0;
    const long long before = benchgame::allocations.load();
    for (auto _ : state) {
        if (playing && frames % 12 == 0) tap();
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(benchgame::allocations.load() - before) / double(frames ? frames : 1);
    state.counters["zone"] = battle->getZoneId();
}

void BM_BattleFrameIdle(benchmark::State& state) { runFrames(state, false); }
void BM_BattleFramePlaying(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_BattleFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFramePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
