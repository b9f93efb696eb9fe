// What saving costs: the whole game under the autoplay bot (5 taps a second,
// seed 1), its data folder on a real disk and in memory.
//
//   BM_DiskVersusMemory   one simulated hour on a real disk ($TB_BENCH_DISK,
//                         default /var/tmp) and the same hour in memory
//                         (/dev/shm): sim_per_wall of each, disk_vs_memory
//                         (the target is 0.7 or more) and the disk syncs
//                         (fsync and fdatasync calls of the whole process)
//                         per simulated hour, of the database and the
//                         settings store together
//   BM_Launches           start-up on a real disk: the first launch (a fresh
//                         folder) and a later one (the same folder again):
//                         first_ms, later_ms, first_vs_later (target: 2 or
//                         less), first_launch_syncs
//
// Every folder made here is removed before the program ends.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Simulation.h"

// Every sync of the process passes through here, the database's (the library
// calls them through its link table) and the settings store's alike.
namespace {
std::atomic<long long> g_syncs{0};
template <class Fn>
Fn realFunction(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = realFunction<int (*)(int)>("fsync");
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = realFunction<int (*)(int)>("fdatasync");
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return real(fd);
}

namespace {

using WallClock = std::chrono::steady_clock;

double secondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// A scratch folder under parent, removed when the object goes.
struct Scratch {
    explicit Scratch(const std::string& parent) {
        std::string pattern = parent + "/tapbattle-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) path = pattern + "/";
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::string diskParent() {
    const char* dir = std::getenv("TB_BENCH_DISK");
    return dir && *dir ? dir : "/var/tmp";
}

SimOptions optionsIn(const std::string& dataDir) {
    SimOptions options;
    options.assetsDir = TB_BENCH_ASSETS;
    options.tapsPerSecond = 5;
    options.seed = 1;
    options.dataDir = dataDir;
    return options;
}

struct Hour {
    bool ok = false;
    double simPerWall = 0;
    long long syncs = 0;
};

// One simulated hour from a fresh game in dataDir.
Hour playOneHour(const std::string& dataDir) {
    Hour result;
    Simulation sim(optionsIn(dataDir));
    std::string error;
    if (!sim.launch(error)) return result;
    const long long syncsBefore = g_syncs.load();
    const double from = sim.simulatedSeconds();
    const auto start = WallClock::now();
    const long long frames = static_cast<long long>(3600 / Simulation::kFrame + 0.5);
    while (sim.frameCount() < frames) sim.frame();
    result.simPerWall = (sim.simulatedSeconds() - from) / secondsSince(start);
    result.syncs = g_syncs.load() - syncsBefore;
    result.ok = true;
    return result;
}

void BM_DiskVersusMemory(benchmark::State& state) {
    for (auto _ : state) {
        Scratch disk(diskParent()), memory("/dev/shm");
        if (disk.path.empty() || memory.path.empty()) {
            state.SkipWithError("no scratch folder on the disk or in /dev/shm");
            return;
        }
        const Hour onDisk = playOneHour(disk.path);
        const Hour inMemory = playOneHour(memory.path);
        if (!onDisk.ok || !inMemory.ok) {
            state.SkipWithError("the game did not launch");
            return;
        }
        state.counters["sim_per_wall_disk"] = onDisk.simPerWall;
        state.counters["sim_per_wall_memory"] = inMemory.simPerWall;
        state.counters["disk_vs_memory"] = onDisk.simPerWall / inMemory.simPerWall;
        state.counters["syncs_per_sim_hour"] = double(onDisk.syncs);
    }
}

void BM_Launches(benchmark::State& state) {
    double firstMs = 0, laterMs = 0, firstSyncs = 0;
    for (auto _ : state) {
        Scratch disk(diskParent());
        if (disk.path.empty()) {
            state.SkipWithError("no scratch folder on the disk");
            return;
        }
        for (int launch = 0; launch < 2; ++launch) {
            Simulation sim(optionsIn(disk.path));
            std::string error;
            const long long syncsBefore = g_syncs.load();
            const auto start = WallClock::now();
            if (!sim.launch(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            const double ms = secondsSince(start) * 1000;
            if (launch == 0) {
                firstMs += ms;
                firstSyncs += double(g_syncs.load() - syncsBefore);
            } else {
                laterMs += ms;
            }
        }
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = firstMs / n;
    state.counters["later_ms"] = laterMs / n;
    state.counters["first_vs_later"] = firstMs / laterMs;
    state.counters["first_launch_syncs"] = firstSyncs / n;
}

}  // namespace

BENCHMARK(BM_DiskVersusMemory)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Launches)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
