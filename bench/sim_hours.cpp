// CPU time per simulated hour of an 8-hour game under the autoplay bot (5 taps
// a second, seed 1, a fresh game in a throwaway folder in memory, /dev/shm
// where the system has it, so the game's work is measured and not the disk's
// syncs), in a child process of
// its own so that no other benchmark's state is counted. A cost that grows with
// progress (the zone, hero levels, the number of kills) shows as later hours
// costing more than earlier ones; the target is hour 8 within 1.5x of hour 2.
//
// Counters: cpu_h1 ... cpu_h8 (process CPU seconds spent on that simulated
// hour), h8_over_h2 (their ratio), zone_h8 (the zone at the end).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildRun.h"
#include "app/Simulation.h"

namespace {

constexpr int kHours = 8;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct HoursResult {
    double cpu[kHours] = {};
    int zone = 0;
    int ok = 0;
};

HoursResult playHours() {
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
    for (int hour = 1; hour <= kHours; ++hour) {
        const double from = processCpuSeconds();
        const long long frames = static_cast<long long>(3600.0 * hour / Simulation::kFrame + 0.5);
        while (sim.frameCount() < frames) sim.frame();
        result.cpu[hour - 1] = processCpuSeconds() - from;
    }
    result.zone = sim.bot().currentZone();
    result.ok = 1;
    return result;
}

void BM_CpuPerSimulatedHour(benchmark::State& state) {
    for (auto _ : state) {
        HoursResult result;
        if (!benchchild::run(result, playHours) || !result.ok) {
            state.SkipWithError("the 8-hour game did not run");
            return;
        }
        double total = 0;
        for (int hour = 0; hour < kHours; ++hour) {
            total += result.cpu[hour];
            state.counters["cpu_h" + std::to_string(hour + 1)] = result.cpu[hour];
        }
        state.SetIterationTime(total);
        state.counters["h8_over_h2"] = result.cpu[kHours - 1] / result.cpu[1];
        state.counters["zone_h8"] = result.zone;
    }
}

}  // namespace

BENCHMARK(BM_CpuPerSimulatedHour)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

BENCHMARK_MAIN();
