// The whole game under the autoplay bot (5 taps a second, seed 1, a fresh
// game in a throwaway folder), 60 frames a simulated second:
//
//   BM_Startup      wall time from launch to the first battle frame (the
//                   intro's quarter second of frames included)
//   BM_FirstHour    simulated seconds per wall second over the first hour
//   BM_FourHours    a 4-hour game in a child process of its own: simulated
//                   seconds per wall second, the child's peak memory
//                   (ru_maxrss) and the zone reached at the end of each hour
//
// Counters: sim_per_wall (simulated / wall seconds; the target is 500 or
// more), startup_ms, peak_rss_MB, zone_h1 ... zone_h4.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ChildRun.h"
#include "app/Simulation.h"

namespace {

using WallClock = std::chrono::steady_clock;

double secondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

SimOptions benchOptions() {
    SimOptions options;
    options.assetsDir = TB_BENCH_ASSETS;
    options.tapsPerSecond = 5;
    options.seed = 1;
    return options;
}

// Plays until the simulated clock reaches `seconds`.
void playUntil(Simulation& sim, double seconds) {
    const long long frames = static_cast<long long>(seconds / Simulation::kFrame + 0.5);
    while (sim.frameCount() < frames) sim.frame();
}

void BM_Startup(benchmark::State& state) {
    double totalMs = 0;
    for (auto _ : state) {
        auto sim = std::make_unique<Simulation>(benchOptions());
        std::string error;
        const auto start = WallClock::now();
        const bool ok = sim->launch(error);
        totalMs += secondsSince(start) * 1000;
        if (!ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();  // the teardown is not the start-up
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["startup_ms"] = totalMs / double(state.iterations());
}

void BM_FirstHour(benchmark::State& state) {
    Simulation sim(benchOptions());
    std::string error;
    if (!sim.launch(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double from = sim.simulatedSeconds();
    double wall = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        playUntil(sim, 3600);
        wall += secondsSince(start);
    }
    state.counters["sim_per_wall"] = (sim.simulatedSeconds() - from) / wall;
    state.counters["zone"] = sim.bot().currentZone();
}

struct FourHourResult {
    double wall = 0;
    double simulated = 0;
    int zoneAtHour[4] = {0, 0, 0, 0};
    int ok = 0;
};

void BM_FourHours(benchmark::State& state) {
    for (auto _ : state) {
        FourHourResult result;
        long peakKiB = 0;
        const bool ran = benchchild::run(
            result,
            [] {
                FourHourResult played;
                Simulation sim(benchOptions());
                std::string error;
                if (sim.launch(error)) {
                    const auto start = WallClock::now();
                    for (int hour = 1; hour <= 4; ++hour) {
                        playUntil(sim, 3600.0 * hour);
                        played.zoneAtHour[hour - 1] = sim.bot().currentZone();
                    }
                    played.wall = secondsSince(start);
                    played.simulated = sim.simulatedSeconds();
                    played.ok = 1;
                }
                return played;
            },
            &peakKiB);
        if (!ran || !result.ok) {
            state.SkipWithError("the 4-hour game did not run");
            return;
        }
        state.SetIterationTime(result.wall);
        state.counters["sim_per_wall"] = result.simulated / result.wall;
        state.counters["peak_rss_MB"] = double(peakKiB) / 1024.0;  // ru_maxrss is in KiB
        for (int hour = 0; hour < 4; ++hour)
            state.counters["zone_h" + std::to_string(hour + 1)] = result.zoneAtHour[hour];
    }
}

}  // namespace

BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstHour)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FourHours)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

BENCHMARK_MAIN();
