// Cost of one opponent's hit points and of the prestige points by zone. The
// battle asks for the hit points twice per kill and at start-up, so their
// cost must not grow with the zone.
#include <benchmark/benchmark.h>

#include "data/DBZone.h"

namespace {

void BM_ZoneHp(benchmark::State& state) {
    const int zone = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(DBZone::getZoneHp(zone, 0, false));
}
BENCHMARK(BM_ZoneHp)->Arg(20)->Arg(400)->Arg(600)->Arg(100000)->Arg(10000000)->Arg(100000000)->Unit(
    benchmark::kMicrosecond);

void BM_PrestigeBasePoints(benchmark::State& state) {
    const int zone = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(DBZone::getPrestigeBasePoints(zone));
}
BENCHMARK(BM_PrestigeBasePoints)->Arg(60)->Arg(13000)->Arg(20000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
