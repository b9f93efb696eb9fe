// Our big-number operations side by side with GMP's integers on the same
// values. GMP starts from and ends in decimal text, as our values always are
// (parse both operands, compute, print the result); a third column shows
// GMP's arithmetic alone, operands already parsed.
//
// Also division by 100 (the common divisor of the game) and the percentage
// of the hit-point bar.
//
// Regions: "small" values of up to 18 digits (the early game), "exact" values
// of 30 to 99 digits with exponents inside the exact region, and "beyond"
// values of 15- to 25-digit mantissas with exponents of 150 to 400, which
// GMP must hold as full integers.
//
// The table at the end gives the time per operation and the ratio
// ours / GMP-with-text (below 1 means ours is faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numbers/ClickerCalculation.h"

#if __has_include(<gmp.h>)
#include <gmp.h>
#define TB_HAVE_GMP 1
#else
#define TB_HAVE_GMP 0
#endif

namespace {

struct Pair {
    BigNumber a, b;
    std::string fullA, fullB;  // full decimal texts, what GMP reads
};

std::vector<Pair> makePairs(int region) {
    std::mt19937_64 rng(1000 + region);
    auto digits = [&](size_t n) {
        std::string s(1, char('1' + rng() % 9));
        while (s.size() < n) s += char('0' + rng() % 10);
        return s;
    };
    auto pick = [&](size_t lo, size_t hi) { return lo + rng() % (hi - lo + 1); };
    std::vector<Pair> pairs;
    for (int i = 0; i < 64; ++i) {
        Pair p;
        for (BigNumber* v : {&p.a, &p.b}) {
            if (region == 0) {
                *v = {digits(pick(1, 18)), "0"};
            } else if (region == 1) {
                size_t g = pick(30, 99), m = pick(g / 2, g);
                *v = {digits(m), std::to_string(g - m)};
            } else {
                *v = {digits(pick(15, 25)), std::to_string(pick(150, 400))};
            }
        }
        p.fullA = ClickerCalculation::getStringValueForData(p.a);
        p.fullB = ClickerCalculation::getStringValueForData(p.b);
        pairs.push_back(std::move(p));
    }
    return pairs;
}

const std::vector<Pair>& pairs(int region) {
    static const std::vector<Pair> sets[3] = {makePairs(0), makePairs(1), makePairs(2)};
    return sets[region];
}

const char* const kRegions[] = {"small", "exact", "beyond"};
enum Op { kAdd, kSub, kMul, kLess, kAbbr, kDiv100, kPct };
const char* const kOps[] = {"add", "sub", "mul", "isSmaller", "abbreviation", "div100", "percentage"};

void ours(benchmark::State& state, Op op, int region) {
    const auto& set = pairs(region);
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = set[i++ & 63];
        switch (op) {
            case kAdd:
                benchmark::DoNotOptimize(ClickerCalculation::addition(p.a, p.b));
                break;
            case kSub:
                benchmark::DoNotOptimize(ClickerCalculation::subtraction(p.a, p.b));
                break;
            case kMul:
                benchmark::DoNotOptimize(ClickerCalculation::multiplication(p.a, p.b));
                break;
            case kLess:
                benchmark::DoNotOptimize(ClickerCalculation::isSmaller(p.a, p.b));
                break;
            case kAbbr:
                benchmark::DoNotOptimize(ClickerCalculation::getAbbreviationForValue(p.a));
                break;
            case kDiv100:
                benchmark::DoNotOptimize(ClickerCalculation::division(p.a, int64_t(100)));
                break;
            case kPct:
                benchmark::DoNotOptimize(ClickerCalculation::getPercentage(p.a, p.b));
                break;
        }
    }
}

#if TB_HAVE_GMP
// The same label rule on a full decimal text: the leading digits and a
// suffix (or "e" and the digit count).
std::string labelOf(const char* digits, size_t n) {
    if (n <= 3) return std::string(digits, n);
    size_t r = n % 3, whole = r ? r : 3, k = n / 3 - (r ? 0 : 1);
    char d[5];
    for (size_t i = 0; i < 5; ++i) d[i] = i < n ? digits[i] : '0';
    std::string out(d, whole);
    out += '.';
    out.append(d + whole, 2);
    if (k >= 1 && k <= 21) out += ClickerCalculation::getIterationForAbbreviation(int(k));
    else out += "e" + std::to_string(n);
    return out;
}

void gmpWithText(benchmark::State& state, Op op, int region) {
    const auto& set = pairs(region);
    mpz_t a, b, r;
    mpz_inits(a, b, r, nullptr);
    std::vector<char> buf(2000);
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = set[i++ & 63];
        mpz_set_str(a, p.fullA.c_str(), 10);
        if (op != kAbbr && op != kDiv100) mpz_set_str(b, p.fullB.c_str(), 10);
        switch (op) {
            case kAdd:
                mpz_add(r, a, b);
                break;
            case kSub:
                mpz_sub(r, a, b);
                mpz_abs(r, r);
                break;
            case kMul:
                mpz_mul(r, a, b);
                break;
            case kLess:
                benchmark::DoNotOptimize(mpz_cmp(a, b) < 0);
                continue;
            case kAbbr: {
                mpz_get_str(buf.data(), 10, a);
                benchmark::DoNotOptimize(labelOf(buf.data(), strlen(buf.data())));
                continue;
            }
            case kDiv100:
                mpz_tdiv_q_ui(r, a, 100);
                break;
            case kPct:
                if (mpz_cmp(a, b) >= 0) {
                    benchmark::DoNotOptimize(100.0f);
                } else {
                    mpz_mul_ui(r, a, 100);
                    mpz_tdiv_q(r, r, b);
                    benchmark::DoNotOptimize(float(mpz_get_ui(r)));
                }
                continue;
        }
        mpz_get_str(buf.data(), 10, r);
        benchmark::DoNotOptimize(buf.data());
    }
    mpz_clears(a, b, r, nullptr);
}

void gmpArithmeticOnly(benchmark::State& state, Op op, int region) {
    const auto& set = pairs(region);
    mpz_t as[64], bs[64];
    for (size_t k = 0; k < 64; ++k) {
        mpz_init_set_str(as[k], set[k].fullA.c_str(), 10);
        mpz_init_set_str(bs[k], set[k].fullB.c_str(), 10);
    }
    mpz_t r;
    mpz_init(r);
    std::vector<char> buf(2000);
    size_t i = 0;
    for (auto _ : state) {
        size_t k = i++ & 63;
        switch (op) {
            case kAdd:
                mpz_add(r, as[k], bs[k]);
                break;
            case kSub:
                mpz_sub(r, as[k], bs[k]);
                mpz_abs(r, r);
                break;
            case kMul:
                mpz_mul(r, as[k], bs[k]);
                break;
            case kLess:
                benchmark::DoNotOptimize(mpz_cmp(as[k], bs[k]) < 0);
                break;
            case kAbbr: {
                // A label needs the leading decimal digits: no way round the conversion.
                mpz_get_str(buf.data(), 10, as[k]);
                benchmark::DoNotOptimize(labelOf(buf.data(), strlen(buf.data())));
                break;
            }
            case kDiv100:
                mpz_tdiv_q_ui(r, as[k], 100);
                break;
            case kPct:
                if (mpz_cmp(as[k], bs[k]) < 0) {
                    mpz_mul_ui(r, as[k], 100);
                    mpz_tdiv_q(r, r, bs[k]);
                }
                break;
        }
        benchmark::ClobberMemory();
    }
    for (size_t k = 0; k < 64; ++k) mpz_clears(as[k], bs[k], nullptr);
    mpz_clear(r);
}
#endif

// Collects the per-operation times for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;  // "side/op/region" -> ns per iteration

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            ns[run.benchmark_name()] = run.GetAdjustedCPUTime();  // every run is in ns
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int op = kAdd; op <= kPct; ++op) {
        for (int region = 0; region < 3; ++region) {
            std::string name = std::string(kOps[op]) + "/" + kRegions[region];
            benchmark::RegisterBenchmark(("ours/" + name).c_str(), ours, Op(op), region)->Unit(benchmark::kNanosecond);
#if TB_HAVE_GMP
            benchmark::RegisterBenchmark(("gmp_text/" + name).c_str(), gmpWithText, Op(op), region)
                ->Unit(benchmark::kNanosecond);
            benchmark::RegisterBenchmark(("gmp_only/" + name).c_str(), gmpArithmeticOnly, Op(op), region)
                ->Unit(benchmark::kNanosecond);
#endif
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-22s %10s %12s %12s %14s\n", "operation/region", "ours ns", "gmp+text ns", "gmp-only ns",
                "ours/gmp+text");
    for (int op = kAdd; op <= kPct; ++op) {
        for (int region = 0; region < 3; ++region) {
            std::string name = std::string(kOps[op]) + "/" + kRegions[region];
            auto get = [&](const std::string& side) {
                auto it = reporter.ns.find(side + "/" + name);
                return it == reporter.ns.end() ? -1.0 : it->second;
            };
            double o = get("ours"), g = get("gmp_text"), go = get("gmp_only");
            if (o < 0) continue;
            if (g > 0) std::printf("%-22s %10.1f %12.1f %12.1f %14.2f\n", name.c_str(), o, g, go, o / g);
            else std::printf("%-22s %10.1f %12s %12s %14s\n", name.c_str(), o, "-", "-", "-");
        }
    }
    return 0;
}
