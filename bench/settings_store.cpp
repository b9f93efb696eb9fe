// The settings store on a real disk: the cost of one set with a small and a
// large store, the disk syncs per set, and for comparison what a set cost
// when it rewrote and synced the whole file.
//
// The scratch folder is made under $TB_BENCH_DISK (default /var/tmp, which
// is on disk where /tmp may be in memory) and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

class ScratchStore {
public:
    // A store of `keys` entries of the size the game's are, folded, on disk.
    explicit ScratchStore(int keys) {
        const char* base = std::getenv("TB_BENCH_DISK");
        std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/tapbattle-settings-XXXXXX";
        if (::mkdtemp(pattern.data())) _dir = pattern;
        FileUtils::getInstance()->setWritablePath(_dir);
        UserDefault::destroyInstance();
        UserDefault::Batch fill;
        for (int i = 0; i < keys; ++i) fill.setInteger64ForKey("key" + std::to_string(i), 1767225600 + i);
        store()->commit(fill);
        store()->flush();
        // A restart, which folds a journal that outgrew the snapshot.
        UserDefault::destroyInstance();
        store();
    }
    ~ScratchStore() {
        UserDefault::destroyInstance();
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
    }
    bool ok() const { return !_dir.empty(); }
    UserDefault* store() { return UserDefault::getInstance(); }
    std::string dir() const { return _dir; }

private:
    std::string _dir;
};

void reportSyncs(benchmark::State& state, uint64_t before) {
    double sets = double(state.iterations());
    state.counters["syncs_per_set"] = sets > 0 ? double(UserDefault::syncCount() - before) / sets : 0;
}

// One set of a changing value, as the battle writes its position.
void BM_SettingsSet(benchmark::State& state) {
    ScratchStore scratch(int(state.range(0)));
    if (!scratch.ok()) return state.SkipWithError("no scratch folder");
    UserDefault* store = scratch.store();
    int64_t n = 0;
    const uint64_t before = UserDefault::syncCount();
    for (auto _ : state) store->setIntegerForKey("currentOpponentIndex", int(++n % 1000));
    reportSyncs(state, before);
}
BENCHMARK(BM_SettingsSet)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The reward and the move to the next opponent as one unit.
void BM_SettingsBatchOfTwo(benchmark::State& state) {
    ScratchStore scratch(int(state.range(0)));
    if (!scratch.ok()) return state.SkipWithError("no scratch folder");
    UserDefault* store = scratch.store();
    int64_t n = 0;
    const uint64_t before = UserDefault::syncCount();
    for (auto _ : state) {
        ++n;
        UserDefault::Batch b;
        b.setIntegerForKey("currentZoneId", int(n / 10)).setIntegerForKey("currentOpponentIndex", int(n % 10));
        store->commit(b);
    }
    reportSyncs(state, before);
}
BENCHMARK(BM_SettingsBatchOfTwo)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A set made durable against a power cut at once (set + flush).
void BM_SettingsSetAndFlush(benchmark::State& state) {
    ScratchStore scratch(int(state.range(0)));
    if (!scratch.ok()) return state.SkipWithError("no scratch folder");
    UserDefault* store = scratch.store();
    int64_t n = 0;
    const uint64_t before = UserDefault::syncCount();
    for (auto _ : state) {
        store->setIntegerForKey("currentOpponentIndex", int(++n % 1000));
        store->flush();
    }
    reportSyncs(state, before);
}
BENCHMARK(BM_SettingsSetAndFlush)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// What every set cost before the journal: the whole store written to a
// temporary file, synced and renamed over the old one.
void BM_WholeFileRewrite(benchmark::State& state) {
    ScratchStore scratch(int(state.range(0)));
    if (!scratch.ok()) return state.SkipWithError("no scratch folder");
    std::string text = "{\"values\": {\n";
    for (const auto& e : scratch.store()->entries())
        text += " \"" + e.key + "\": {\"type\": \"integer\", \"value\": " + std::to_string(e.integer) + "},\n";
    text += "}}\n";
    const std::string path = scratch.dir() + "/rewrite.json";
    const uint64_t before = diskSyncCount();
    for (auto _ : state) writeFileAtomic(path, text.data(), text.size());
    state.counters["syncs_per_set"] = double(diskSyncCount() - before) / double(state.iterations());
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_WholeFileRewrite)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A start: the snapshot and a journal read back.
void BM_SettingsLoad(benchmark::State& state) {
    ScratchStore scratch(int(state.range(0)));
    if (!scratch.ok()) return state.SkipWithError("no scratch folder");
    for (int i = 0; i < 500; ++i) scratch.store()->setIntegerForKey("currentOpponentIndex", i);
    for (auto _ : state) {
        UserDefault::destroyInstance();
        benchmark::DoNotOptimize(UserDefault::getInstance());
    }
}
BENCHMARK(BM_SettingsLoad)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
