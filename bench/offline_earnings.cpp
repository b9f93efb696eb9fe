// The offline earnings: the replay of 180 hours away, and the start-up with
// the panel to show.
//
//   BM_Replay180Hours/weak    zone 1 and the weakest DPS (1): no round beats
//                             the boss, the time pays at the slow rate
//   BM_Replay180Hours/boss    zone 1000, DPS just enough for its boss: the
//                             longest rounds
//   BM_Replay180Hours/strong  zone 1000, DPS far above every opponent (each
//                             kill one tick): the most rounds, 64800
//   BM_Replay180Hours/huge    zone 1000, a DPS of a hundred thousand digits
//   BM_StartupWithPanel       a saved game of the sim's bot (an hour of play)
//                             launched 180 hours after it was last played,
//                             until the panel shows its total: startup_ms;
//                             and the same save launched at once (no panel):
//                             plain_startup_ms
//
// Run: build/bench_offline_earnings --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ProcessState.h"
#include "app/Simulation.h"
#include "battle/OfflineReplay.h"
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/OfflineEarning.h"
#include "platform/PlatformHost.h"
#include "platform/SimHost.h"

namespace {

using CC = ClickerCalculation;

OfflineReplay::Input inputFor(int zone, const BigNumber& dps) {
    OfflineReplay::Input in;
    in.elapsedSeconds = OfflineReplay::kMaxSeconds;
    in.dps = dps;
    in.coinsPerKill = DBZone::getZoneReward(zone, 0, false);
    in.bossSeconds = 30;
    in.opponentCount = 10;
    in.opponentHp = DBZone::getZoneHp(zone, 0, false);
    in.bossHp = DBZone::getZoneHp(zone, 9, true);
    return in;
}

void BM_Replay180Hours(benchmark::State& state, int zone, int kind) {
    BigNumber dps = CC::getNewVector("1");
    const BigNumber bossHp = DBZone::getZoneHp(zone, 9, true);
    if (kind == 1) dps = CC::division(bossHp, int64_t(30));
    if (kind == 1 && CC::isSmaller(CC::multiplication(dps, CC::getNewVector("30")), bossHp))
        dps = CC::addition(dps, CC::getNewVector("1"));
    if (kind == 2) dps = CC::multiplication(bossHp, CC::getNewVector("1000"));
    if (kind == 3) dps = CC::getNewVector("9", "100000");
    const OfflineReplay::Input in = inputFor(zone, dps);
    std::string total;
    for (auto _ : state) {
        BigNumber t = OfflineReplay::total(in);
        benchmark::DoNotOptimize(t);
        total = CC::getAbbreviationForValue(t);
    }
    state.SetLabel("total " + total);
}
BENCHMARK_CAPTURE(BM_Replay180Hours, weak, 1, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Replay180Hours, boss, 1000, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Replay180Hours, strong, 1000, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Replay180Hours, huge, 1000, 3)->Unit(benchmark::kMicrosecond);

using WallClock = std::chrono::steady_clock;

std::string scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = parent + "/tapbattle-bench-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern + "/" : "";
}

// Launches the game on the folder at `now` and runs frames until the start is
// over: the panel shows, or the fight is on. Milliseconds it took; -1 when
// neither came.
double launchUntilStarted(const std::string& folder, double now, bool& panelShown) {
    forgetProcessState();
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({TB_BENCH_ASSETS});
    files->setWritablePath(folder);
    engine::Clock::getInstance()->useVirtualTime(now);
    engine::Random::getInstance()->seed(1);
    PlatformHost::install(std::make_shared<SimHost>(SimHostOptions{}));
    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(720, 1280);
    engine::Director::getInstance()->setOpenGLView(view);
    const auto start = WallClock::now();
    std::unique_ptr<engine::Application> app(engine::Application::createRegistered());
    app->applicationDidFinishLaunching();
    double ms = -1;
    for (int i = 0; i < 120 && ms < 0; ++i) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        OfflineEarning* panel = OfflineEarning::existingPanel();
        GameApp* game = GameApp::sharedApplication();
        panelShown = panel && panel->getParent();
        if (panelShown || (game && game->battleNode && game->battleNode->isGameStarted()))
            ms = std::chrono::duration<double>(WallClock::now() - start).count() * 1000;
    }
    forgetProcessState();
    app.reset();
    PlatformHost::install(nullptr);
    return ms;
}

void BM_StartupWithPanel(benchmark::State& state) {
    const std::string folder = scratchFolder();
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double last = 0;
    {
        SimOptions options;
        options.dataDir = folder;
        Simulation sim(options);
        std::string error;
        if (!sim.launch(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        while (sim.simulatedSeconds() < 3600) sim.frame();
        last = engine::Clock::getInstance()->now();
    }
    double withPanel = 0, plain = 0;
    bool shown = false, allShown = true;
    for (auto _ : state) {
        // The same save each time: the panel's pending total is dropped again.
        const double ms = launchUntilStarted(folder, last + 648000, shown);
        allShown = allShown && shown;
        withPanel += ms;
        {
            engine::UserDefault* settings = engine::UserDefault::getInstance();
            settings->setStringForKey(OfflineEarning::kPendingTotalKey, "0");
            settings->setInteger64ForKey(SettingsKeys::LastTimePlay, int64_t(last));
            settings->flush();
        }
        plain += launchUntilStarted(folder, last + 1, shown);
        engine::UserDefault::getInstance()->setStringForKey(OfflineEarning::kPendingTotalKey, "0");
        engine::UserDefault::getInstance()->setInteger64ForKey(SettingsKeys::LastTimePlay, int64_t(last));
        engine::UserDefault::getInstance()->flush();
    }
    const double n = double(state.iterations());
    state.counters["startup_ms"] = withPanel / n;
    state.counters["plain_startup_ms"] = plain / n;
    state.SetLabel(allShown ? "panel shown every time" : "the panel did not always show");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_StartupWithPanel)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
