// The window's frame in a late game, drawn by the SDL software renderer at
// 720 x 1280 into a memory surface: the same blending work as the window's
// software path, without a display. The save is the one a 24-hour game of the
// autoplay bot leaves (seed 1, played in a child process first, about 15 s),
// opened with the market up and the hero list, then the artifact list, as
// the panel over the battle.
//
// Counters: p50_ms, p95_ms and max_ms of the frames' CPU time (schedules,
// actions, animations and drawing; the target for p95 is 8.3 ms, a 120 Hz
// screen; CPU time, so that a busy machine's waits do not count),
// allocs_per_frame (heap allocations; the target is under 20) and zone.
//
// TB_BENCH_WINDOW=software (or accelerated) draws the same frames in a real
// window on the display instead, SDL's software (or GPU) renderer, and times
// each frame on the wall clock with its presenting, which the display server's
// work is part of: scripts/bench-window runs it under Xvfb.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "ChildRun.h"
#include "app/Simulation.h"
#include "battle/ZoneNode.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlGLView.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/GameApp.h"
#include "panels/ClickerMarket.h"

namespace {

struct LateSave {
    double endTime = 0;
    int zone = 0;
    int ok = 0;
};

// The 24-hour game, played in a child so that its process-wide state stays there.
LateSave playDay(const std::string& folder) {
    LateSave save;
    SimOptions options;
    options.assetsDir = TB_BENCH_ASSETS;
    options.dataDir = folder;
    options.seed = 1;
    Simulation sim(options);
    std::string error;
    if (!sim.launch(error)) return save;
    const long long frames = static_cast<long long>(24 * 3600.0 / Simulation::kFrame + 0.5);
    while (sim.frameCount() < frames) sim.frame();
    save.endTime = engine::Clock::getInstance()->now();
    save.zone = sim.bot().currentZone();
    save.ok = 1;
    return save;
}

struct Opened {
    std::unique_ptr<engine::OffscreenCanvas> canvas;
    engine::RefPtr<engine::SdlGLView> window;  // TB_BENCH_WINDOW: the frames go there instead
    engine::Renderer* renderer = nullptr;
    int zone = 0;
    std::string error;
};

Opened& openLateSave() {
    static Opened opened;
    static bool tried = false;
    if (tried) return opened;
    tried = true;
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string folder = parent + "/tapbattle-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        opened.error = "no scratch folder";
        return opened;
    }
    benchgame::dataDir = folder + "/";
    static const bool removedAtExit = std::atexit([] { benchgame::removeDataDir(); }) == 0;
    (void)removedAtExit;
    LateSave save;
    if (!benchchild::run(save, [&folder] { return playDay(folder); }) || !save.ok) {
        opened.error = "the 24-hour game did not run";
        return opened;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({TB_BENCH_ASSETS});
    files->setWritablePath(benchgame::dataDir);
    engine::UserDefault::destroyInstance();
    // Back at once: no time away, so no offline earnings panel.
    engine::Clock::getInstance()->useVirtualTime(save.endTime);
    engine::Random::getInstance()->seed(1);
    const char* windowKind = std::getenv("TB_BENCH_WINDOW");
    engine::GLView* view = nullptr;
    if (windowKind && *windowKind) {
        engine::SdlWindowOptions options;
        options.software = std::string(windowKind) != "accelerated";
        options.fitToScreen = false;
        opened.window = engine::SdlGLView::create(options, &opened.error);
        if (!opened.window) return opened;
        view = opened.window.get();
    } else {
        view = engine::GLView::create("tapbattle");
        view->setFrameSize(720, 1280);
    }
    engine::Director::getInstance()->setOpenGLView(view);
    benchgame::app = engine::Application::createRegistered();
    if (!benchgame::app || !benchgame::app->applicationDidFinishLaunching()) {
        opened.error = "the game did not start from the save";
        return opened;
    }
    for (int i = 0; i < 120; ++i) benchgame::frame();
    if (opened.window) {
        opened.renderer = opened.window->getRenderer();
    } else {
        opened.canvas = engine::OffscreenCanvas::create(720, 1280, &opened.error);
        if (opened.canvas) opened.renderer = opened.canvas->renderer();
    }
    GameApp* game = GameApp::sharedApplication();
    opened.zone = game && game->battleNode ? game->battleNode->getZoneId() : 0;
    return opened;
}

// Frames with a market tab's panel up, each timed on its own.
void framesWithPanel(benchmark::State& state, int tab) {
    Opened& opened = openLateSave();
    if (!opened.renderer) return state.SkipWithError(opened.error.c_str());
    ClickerMarket* market = ClickerMarket::sharedManager();
    if (!market || int(market->getTabButtons().size()) <= tab) return state.SkipWithError("no market tab");
    market->bttonCallBack(market->getTabButtons()[size_t(tab)]);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(opened.renderer);
    engine::SdlGLView* window = opened.window.get();
    const auto drawn = [window] {
        benchgame::frame();
        if (window) {
            window->pollEvents();
            window->swapBuffers();
        }
    };
    for (int i = 0; i < 60; ++i) drawn();  // the panel up, images and text loaded
    const auto nowMs = [window] {
        timespec t{};
        clock_gettime(window ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    std::vector<double> ms;
    const long long before = benchgame::allocations.load();
    for (auto _ : state) {
        const double start = nowMs();
        drawn();
        ms.push_back(nowMs() - start);
    }
    state.counters["allocs_per_frame"] = double(benchgame::allocations.load() - before) / double(state.iterations());
    director->setRenderer(nullptr);
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
    state.counters["zone"] = opened.zone;
    market->crossCallBack(nullptr);
    for (int i = 0; i < 30; ++i) benchgame::frame();
}

void BM_LateSaveHeroList(benchmark::State& state) { framesWithPanel(state, 2); }
void BM_LateSaveArtifacts(benchmark::State& state) { framesWithPanel(state, 3); }
BENCHMARK(BM_LateSaveHeroList)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_LateSaveArtifacts)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
