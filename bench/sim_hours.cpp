// CPU time per simulated hour of a week-long game under the autoplay bot (5
// taps a second, seed 1, a fresh game in a throwaway folder in memory,
// /dev/shm where the system has it, so the game's work is measured and not
// the disk's syncs), in a child process of its own so that no other
// benchmark's state is counted. A cost that grows with progress (the zone,
// hero levels, artifacts, the number of kills) shows as later hours costing
// more than earlier ones; the targets are hours 24 and 168 within 1.2x of
// hour 2, and at least 10,000 simulated seconds per CPU second in every hour.
//
// Counters: cpu_hN (process CPU seconds spent on simulated hour N, for N = 1,
// 2, 8, 24 and 168), hN_over_h2 (their ratio to hour 2), worst_speed
// (simulated seconds per CPU second in the costliest hour), cpu_total and
// zone_hN (the zone at the end of hour N). The argument is the number of
// hours played; stages past it are left out.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildRun.h"
#include "app/Simulation.h"

namespace {

constexpr int kMaxHours = 168;
constexpr int kStages[] = {1, 2, 8, 24, 168};

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct HoursResult {
    double cpu[kMaxHours] = {};
    int zone[kMaxHours] = {};
    int ok = 0;
};

HoursResult playHours(int hours) {
    HoursResult result;
    SimOptions options;
    options.assetsDir = TB_BENCH_ASSETS;
    options.tapsPerSecond = 5;
    options.seed = 1;
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string folder = parent + "/tapbattle-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) return result;
    options.dataDir = folder;
    struct Remove {
        std::string folder;
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remove{folder};
    Simulation sim(options);
    std::string error;
    if (!sim.launch(error)) return result;
    for (int hour = 1; hour <= hours; ++hour) {
        const double from = processCpuSeconds();
        const long long frames = static_cast<long long>(3600.0 * hour / Simulation::kFrame + 0.5);
        while (sim.frameCount() < frames) sim.frame();
        result.cpu[hour - 1] = processCpuSeconds() - from;
        result.zone[hour - 1] = sim.bot().currentZone();
    }
    result.ok = 1;
    return result;
}

void BM_CpuPerSimulatedHour(benchmark::State& state) {
    const int hours = std::clamp(int(state.range(0)), 2, kMaxHours);
    for (auto _ : state) {
        HoursResult result;
        if (!benchchild::run(result, [hours] { return playHours(hours); }) || !result.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        double total = 0, worst = 0;
        for (int hour = 0; hour < hours; ++hour) {
            total += result.cpu[hour];
            worst = std::max(worst, result.cpu[hour]);
        }
        state.SetIterationTime(total);
        for (int stage : kStages) {
            if (stage > hours) continue;
            const std::string n = std::to_string(stage);
            state.counters["cpu_h" + n] = result.cpu[stage - 1];
            state.counters["zone_h" + n] = result.zone[stage - 1];
            if (stage > 2) state.counters["h" + n + "_over_h2"] = result.cpu[stage - 1] / result.cpu[1];
        }
        state.counters["worst_speed"] = worst > 0 ? 3600 / worst : 0;
        state.counters["cpu_total"] = total;
    }
}

}  // namespace

BENCHMARK(BM_CpuPerSimulatedHour)->Arg(kMaxHours)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

BENCHMARK_MAIN();
