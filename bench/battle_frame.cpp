// Per-frame cost of the headless battle: the game launched in a scratch data
// directory, then frames of 1/60 s. "idle": nothing but the characters'
// animations; "playing": heroes' DPS and five taps a second, opponents dying
// and replaced, coins paid. Also counts heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/GameApp.h"
#include "battle/ZoneNode.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Random.h"
#include "numbers/ClickerCalculation.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Every allocation of the program is counted; the pair below replaces the global one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

engine::Application* g_app = nullptr;
std::string g_dataDir;

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

ZoneNode* launchBattle() {
    if (!g_app) {
        char pattern[] = "/tmp/tapbattle-bench-XXXXXX";
        if (!::mkdtemp(pattern)) return nullptr;
        g_dataDir = std::string(pattern) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({TB_BENCH_ASSETS});
        files->setWritablePath(g_dataDir);
        engine::Clock::getInstance()->useVirtualTime(1767225600);
        engine::Random::getInstance()->seed(1);
        engine::GLView* view = engine::GLView::create("tapbattle");
        view->setFrameSize(720, 1280);
        engine::Director::getInstance()->setOpenGLView(view);
        g_app = engine::Application::createRegistered();
        if (!g_app) return nullptr;
        g_app->applicationDidFinishLaunching();
    }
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
    const long long before = g_allocations.load();
    for (auto _ : state) {
        if (playing && frames % 12 == 0) tap();
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
    state.counters["zone"] = battle->getZoneId();
}

void BM_BattleFrameIdle(benchmark::State& state) { runFrames(state, false); }
void BM_BattleFramePlaying(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_BattleFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFramePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (!g_dataDir.empty()) std::filesystem::remove_all(g_dataDir, ignored);
    return 0;
}
