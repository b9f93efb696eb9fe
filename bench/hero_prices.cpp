// Cost of a 100-level price sum (the largest step of the hero list's buy
// selector) by the hero's level: every purchase asks for a new sum, so its
// cost must not grow with the level. Base prices of an early and a late hero.
#include <benchmark/benchmark.h>

#include <string>

#include "data/HeroData.h"
#include "numbers/ClickerCalculation.h"

namespace {

void sumOf100(benchmark::State& state, const std::string& base) {
    const int level = int(state.range(0));
    for (auto _ : state) {
        BigNumber total = ClickerCalculation::getNewVector("0", "0");
        for (int k = 1; k <= 100; ++k)
            total = ClickerCalculation::addition(total, HeroData::priceForLevel(base, level, k));
        benchmark::DoNotOptimize(total);
    }
}

void BM_PriceSum100_Base50(benchmark::State& state) { sumOf100(state, "50"); }
void BM_PriceSum100_Base1e120(benchmark::State& state) { sumOf100(state, "1e120"); }
BENCHMARK(BM_PriceSum100_Base50)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceSum100_Base1e120)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
