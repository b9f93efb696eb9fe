// Every operation on random and edge-case operands (zero mantissas, leading
// zeros, the 18/19/20-digit machine boundaries, the 99/100/101-digit exact
// boundaries, exponents far beyond 64 bits, 100,000-digit mantissas) checked
// against a reference built on GMP integers. Exponents are GMP integers of
// their own, so 10^(10^20) never has to be written out.
//
// The normal run is bounded to a few seconds under the sanitizers. A longer
// run: TB_FUZZ_ROUNDS=200000 (and TB_FUZZ_SEED=n for another sequence).
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numbers/ClickerCalculation.h"
#include "numbers/CustomMath.h"

namespace {

using CC = ClickerCalculation;

mpz_class pow10(unsigned long k) {
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), 10, k);
    return r;
}

// One operand as the game holds it and as the reference reads it.
struct Operand {
    std::string m, e;  // digit texts; e is used only when hasExp
    bool hasExp = false;

    BigNumber value() const { return hasExp ? BigNumber{m, e} : BigNumber{m}; }
    std::string text() const { return hasExp ? m + "e" + e : m; }
};

struct Ref {
    mpz_class m, e;
    std::string mText;  // mantissa without leading zeros
    std::string eText;  // the exponent text as the operations see it
    size_t len = 1;     // digits of mText
    bool zero = true;
};

Ref read(const Operand& o) {
    Ref r;
    r.m = mpz_class(o.m, 10);
    r.mText = r.m.get_str();
    r.len = r.mText.size();
    r.zero = r.m == 0;
    r.eText = o.hasExp ? o.e : "0";
    r.e = mpz_class(r.eText, 10);
    return r;
}

// Comparisons, sums and differences read a zero mantissa as the value zero.
Ref normalized(Ref r) {
    if (r.zero) {
        r.e = 0;
        r.eText = "0";
    }
    return r;
}

mpz_class digitCount(const Ref& r) { return mpz_class(unsigned(r.len)) + r.e; }

unsigned long small(const mpz_class& x) {
    EXPECT_TRUE(x >= 0 && x < 50000000) << "reference asked to write out 10^" << x.get_str();
    return x.get_ui();
}

// The written-out value; only for values the generator keeps in bounds.
mpz_class full(const Ref& r) { return r.m * pow10(small(r.e)); }

int sign(int c) { return (c > 0) - (c < 0); }

int compare(const Ref& x, const Ref& y) {
    if (x.zero || y.zero) return int(!x.zero) - int(!y.zero);
    const mpz_class gx = digitCount(x), gy = digitCount(y);
    if (gx != gy) return gx < gy ? -1 : 1;
    // Same digit count: the exponents differ by less than the longer
    // mantissa, so both fit over the smaller exponent.
    const mpz_class lo = std::min(x.e, y.e);
    return sign(cmp(x.m * pow10(small(x.e - lo)), y.m * pow10(small(y.e - lo))));
}

// floor(s / 10^e).
mpz_class unitsOf(const Ref& s, const mpz_class& e) {
    if (s.zero) return 0;
    if (s.e >= e) return s.m * pow10(small(s.e - e));
    const mpz_class k = e - s.e;
    if (k >= unsigned(s.len)) return 0;
    return s.m / pow10(k.get_ui());
}

struct Expected {
    std::string m;
    mpz_class e;
};

testing::AssertionResult matches(const BigNumber& got, const Expected& want) {
    if (got.size() != 2) return testing::AssertionFailure() << "result has " << got.size() << " elements";
    for (const auto& t : got)
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
            return testing::AssertionFailure() << "element '" << t.substr(0, 40) << "' is not a digit text";
    if (got[0] != want.m || mpz_class(got[1], 10) != want.e)
        return testing::AssertionFailure()
               << "got [" << got[0].substr(0, 120) << ", " << got[1].substr(0, 40) << "], expected ["
               << want.m.substr(0, 120) << ", " << want.e.get_str() << "]";
    return testing::AssertionSuccess();
}

Expected keepLeading(const mpz_class& t, size_t keep, const mpz_class& e) {
    std::string s = t.get_str();
    if (s.size() <= keep) return {s, e};
    const size_t cut = s.size() - keep;
    s.resize(keep);
    return {s, e + unsigned(cut)};
}

Expected refAdd(Ref a, Ref b) {
    a = normalized(a);
    b = normalized(b);
    const mpz_class ga = digitCount(a), gb = digitCount(b);
    if (ga <= 99 && gb <= 99) return {mpz_class(full(a) + full(b)).get_str(), 0};
    if (ga >= 101 && gb <= 99) return {a.mText, a.e};
    if (ga <= 99 && gb >= 101) return {b.mText, b.e};
    const Ref& l = ga >= gb ? a : b;
    const Ref& s = ga >= gb ? b : a;
    return keepLeading(l.m + unitsOf(s, l.e), l.len, l.e);
}

Expected refSub(Ref a, Ref b) {
    a = normalized(a);
    b = normalized(b);
    if (compare(a, b) < 0) std::swap(a, b);
    const mpz_class gl = digitCount(a), gs = digitCount(b);
    Expected r;
    std::string eText = a.eText;
    if (gl <= 99 && gs <= 99) {
        r = {mpz_class(full(a) - full(b)).get_str(), 0};
        eText = "0";
    } else if (gl >= 101 && gs <= 99) {
        r = {a.mText, a.e};
    } else {
        r = {mpz_class(a.m - unitsOf(b, a.e)).get_str(), a.e};
    }
    if (r.m == "0" && eText != "0") r.m = "1";
    return r;
}

Expected refMul(const Ref& a, const Ref& b) {
    const mpz_class p = a.m * b.m;
    if (a.eText == "0" && b.eText == "0") return {p.get_str(), 0};
    return keepLeading(p, std::max(a.len, b.len), a.e + b.e);
}

// Division: the quotient of the mantissas over the difference of the
// exponents; a divisor with the larger exponent gives the true quotient; when
// the mantissas alone give zero the result is the true quotient, cut to 99 or
// 100 leading digits when it is longer.
testing::AssertionResult checkDivision(const Ref& a, const Ref& b, const BigNumber& got) {
    if (a.zero || b.zero) return matches(got, {"0", 0});
    if (a.e < b.e) {
        const mpz_class k = b.e - a.e;
        if (k >= unsigned(a.len)) return matches(got, {"0", 0});
        return matches(got, {mpz_class(a.m / pow10(k.get_ui()) / b.m).get_str(), 0});
    }
    const mpz_class d = a.e - b.e;
    const mpz_class q0 = a.m / b.m;
    if (q0 != 0 || d == 0) return matches(got, {q0.get_str(), d});
    if (got.size() != 2 || got[1].find_first_not_of("0123456789") != std::string::npos || got[1].empty())
        return testing::AssertionFailure() << "malformed quotient";
    const mpz_class s(got[1], 10);
    if (s > d) return testing::AssertionFailure() << "exponent " << got[1] << " above " << d.get_str();
    const mpz_class shift = d - s;  // digits taken back from the exponent
    if (shift > unsigned(200 + b.len))
        return testing::AssertionFailure() << "took back " << shift.get_str() << " digits";
    const mpz_class q = a.m * pow10(shift.get_ui()) / b.m;
    testing::AssertionResult r = matches(got, {q.get_str(), s});
    if (!r) return r;
    if (s != 0 && got[0].size() < 99)
        return testing::AssertionFailure() << "cut quotient keeps only " << got[0].size() << " digits";
    return testing::AssertionSuccess();
}

float refPercentage(Ref a, Ref b) {
    a = normalized(a);
    b = normalized(b);
    if (compare(a, b) >= 0) return 100.0f;
    if (a.zero) return 0.0f;
    // 100 a < 10^(ga + 2) <= b when b has three digits more.
    if (digitCount(b) >= digitCount(a) + 3) return 0.0f;
    const mpz_class lo = std::min(a.e, b.e);
    const mpz_class p = 100 * a.m * pow10(small(a.e - lo)) / (b.m * pow10(small(b.e - lo)));
    return float(p.get_ui());
}

const char* const kSuffix[] = {"",  "K", "M", "B", "t",  "q",  "Q",  "s",  "S", "o", "n",
                               "d", "U", "D", "T", "Qt", "Qd", "Sd", "St", "O", "N", "v"};

std::string refLabel(const Ref& v) {
    if (v.zero) return "0";
    const mpz_class n = digitCount(v);
    if (n <= 3) return full(v).get_str();
    // The first five digits of the value.
    const mpz_class lead = v.len >= 5 ? mpz_class(v.m / pow10(v.len - 5)) : mpz_class(v.m * pow10(5 - v.len));
    const std::string d = lead.get_str();
    const unsigned r = mpz_class(n % 3).get_ui();
    const mpz_class k = r == 0 ? mpz_class(n / 3 - 1) : mpz_class(n / 3);
    const size_t whole = r == 0 ? 3 : r;
    std::string out = d.substr(0, whole) + "." + d.substr(whole, 2);
    if (k >= 1 && k <= 21) out += kSuffix[k.get_ui()];
    else out += "e" + n.get_str();
    return out;
}

std::string refExpansion(const Ref& v) {
    if (v.zero) return "0";
    if (v.e > 1000000) return v.mText + "e" + v.e.get_str();
    return v.mText + std::string(v.e.get_ui(), '0');
}

// ---- operands -----------------------------------------------------------------

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    size_t upTo(size_t n) { return size_t(rng_() % (n + 1)); }
    bool chance(unsigned percent) { return rng_() % 100 < percent; }

    std::string digits(size_t n) {
        std::string s(1, char('1' + rng_() % 9));
        while (s.size() < n) s += char('0' + rng_() % 10);
        return s;
    }

    std::string mantissa(bool huge) {
        static const char* const kEdges[] = {
            "0",
            "00",
            "000000",
            "1",
            "9",
            "10",
            "99",
            "100",
            "999",
            "9223372036854775807",   // int64 max
            "9223372036854775808",   // one above
            "18446744073709551615",  // uint64 max
            "18446744073709551616",  // one above
            "999999999999999999",    // 18 nines
            "9999999999999999999",   // 19 nines
            "1000000000000000000",   // 10^18
        };
        std::string m;
        if (huge) m = digits(100000 - 2 + upTo(4));
        else switch (upTo(9)) {
                case 0:
                    m = kEdges[upTo(std::size(kEdges) - 1)];
                    break;
                case 1:
                    m = digits(1 + upTo(3));
                    break;
                case 2:
                    m = digits(17 + upTo(4));
                    break;
                case 3:
                    m = digits(97 + upTo(6));
                    break;
                case 4:
                    m = std::string(98 + upTo(4), '9');
                    break;
                case 5:
                    m = "1" + std::string(upTo(120), '0');
                    break;
                case 6:
                    m = digits(1 + upTo(300));
                    break;
                default:
                    m = digits(1 + upTo(40));
                    break;
            }
        if (chance(5)) m.insert(0, 1 + upTo(3), '0');
        return m;
    }

    std::string exponent(size_t mantissaLength) {
        static const char* const kEdges[] = {
            "0",
            "000000",
            "000001",
            "1",
            "999999",
            "1000000",
            "1000001",
            "9999999999999999999",  // 19 digits, past the 18-digit fast path
            "1000000000000000000",
            "2000000000000000000",
            "18446744073709551615",  // uint64 max
            "18446744073709551616",  // one above
            "100000000000000000000000000000000000000000",
        };
        switch (upTo(7)) {
            case 0:
                return kEdges[upTo(std::size(kEdges) - 1)];
            case 1:
                return std::to_string(upTo(10));
            case 2: {  // digit counts around the exact-region boundaries
                const size_t g = 97 + upTo(6);
                return std::to_string(g > mantissaLength ? g - mantissaLength : 0);
            }
            case 3:
                return std::to_string(upTo(400));
            case 4:
                return digits(18 + upTo(3));
            case 5:
                return digits(25 + upTo(30));
            default:
                return std::to_string(upTo(150));
        }
    }

    Operand operand(bool huge) {
        Operand o;
        o.m = mantissa(huge);
        o.hasExp = !chance(25);
        if (o.hasExp) o.e = exponent(o.m.size());
        return o;
    }

    // The second operand often lies near the first: the same or a nearby
    // exponent, the same mantissa, so huge exponents meet in every branch.
    Operand partner(const Operand& a) {
        Operand b = operand(false);
        switch (upTo(5)) {
            case 0:
                if (a.hasExp) {
                    b.hasExp = true;
                    b.e = a.e;
                }
                break;
            case 1:
                if (a.hasExp) {
                    b.hasExp = true;
                    mpz_class e(a.e, 10);
                    e += long(upTo(8)) - 4;
                    b.e = e < 0 ? std::string("0") : e.get_str();
                }
                break;
            case 2:
                b.m = a.m;
                break;
            default:
                break;
        }
        return b;
    }

private:
    std::mt19937_64 rng_;
};

uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoull(v, nullptr, 10);
}

// Operands whose full texts would be too long to write out in the reference
// (the exponent difference is what the reference expands).
bool referenceCanExpand(const Ref& r) { return r.zero || r.e <= 2000000; }

TEST(Fuzz, EveryOperationAgainstTheReference) {
    const uint64_t rounds = envNumber("TB_FUZZ_ROUNDS", 6000);
    Generator gen(envNumber("TB_FUZZ_SEED", 20261224));
    for (uint64_t i = 0; i < rounds; ++i) {
        // A 100,000-digit operand costs the reference milliseconds: one round
        // in 200 has one, on either side.
        Operand oa = gen.operand(i % 200 == 199), ob = gen.partner(oa);
        if (i % 1500 == 599) ob.m = gen.digits(50000 + gen.upTo(10));  // two long mantissas
        if (i % 400 == 399) std::swap(oa, ob);
        const Ref a = read(oa), b = read(ob);
        const BigNumber va = oa.value(), vb = ob.value();
        const std::string ta = oa.text(), tb = ob.text();
        SCOPED_TRACE("a = " + ta.substr(0, 200) + (ta.size() > 200 ? "..." : "") + "\nb = " + tb.substr(0, 200) +
                     (tb.size() > 200 ? "..." : ""));

        const bool smaller = compare(normalized(a), normalized(b)) < 0;
        ASSERT_EQ(CC::isSmaller(va, vb), smaller);
        ASSERT_EQ(CC::isSmaller(ta, tb), smaller);

        const Expected sum = refAdd(a, b);
        ASSERT_TRUE(matches(CC::addition(va, vb), sum));
        ASSERT_TRUE(matches(CC::addition(vb, va), refAdd(b, a)));
        ASSERT_TRUE(matches(CC::addition(ta, tb), sum));

        const Expected diff = refSub(a, b);
        ASSERT_TRUE(matches(CC::subtraction(va, vb), diff));
        ASSERT_TRUE(matches(CC::subtraction(tb, ta), refSub(b, a)));

        // A product costs the lengths of its mantissas multiplied: the rare
        // pairs of two long ones are divided but not multiplied.
        const bool cheapProduct = a.len * b.len <= 100000000;
        if (cheapProduct) {
            const Expected product = refMul(a, b);
            ASSERT_TRUE(matches(CC::multiplication(va, vb), product));
            ASSERT_TRUE(matches(CC::multiplication(ta, tb), product));
        }

        ASSERT_TRUE(checkDivision(a, b, CC::division(va, vb)));
        ASSERT_TRUE(checkDivision(a, b, CC::division(ta, tb)));
        const int64_t d = gen.chance(10) ? -int64_t(gen.upTo(5)) : int64_t(gen.upTo(INT64_MAX - 1) + 1);
        const BigNumber byInt = CC::division(va, d);
        if (d <= 0) {
            ASSERT_TRUE(matches(byInt, {"0", 0}));
        } else {
            ASSERT_TRUE(checkDivision(a, read({std::to_string(d), "0", true}), byInt));
        }

        ASSERT_EQ(CC::getPercentage(va, vb), refPercentage(a, b));
        ASSERT_EQ(CC::getPercentage(ta, tb), refPercentage(a, b));

        ASSERT_EQ(CC::getAbbreviationForValue(va), refLabel(a));
        ASSERT_EQ(CC::getAbbreviationForValue(oa.m, oa.hasExp ? oa.e : "0"), refLabel(a));
        if (referenceCanExpand(a)) {
            ASSERT_EQ(CC::getStringValueForData(va), refExpansion(a));
            ASSERT_EQ(CC::getStringValueForData(ta), refExpansion(a));
        }
        ASSERT_EQ(CC::isNumberZero(va), oa.m == "0" && (!oa.hasExp || oa.e == "0"));
        ASSERT_TRUE(matches(CC::addition(CC::getValueForText(CC::getTextForValue(va)), BigNumber{"0"}),
                            refAdd(a, read({"0", "0", false}))));

        // The digit-text layer on the mantissas.
        const mpz_class x = a.m, y = b.m;
        ASSERT_EQ(CustomMath::isSmaller(oa.m, ob.m), x < y);
        std::string s = mpz_class(x + y).get_str();
        if (s.size() < std::max(oa.m.size(), ob.m.size()))
            s.insert(0, std::max(oa.m.size(), ob.m.size()) - s.size(), '0');
        ASSERT_EQ(CustomMath::addition(oa.m, ob.m), s);
        ASSERT_EQ(CustomMath::subtraction(oa.m, ob.m), mpz_class(abs(x - y)).get_str());
        if (cheapProduct) {
            ASSERT_EQ(CustomMath::multiplication(oa.m, ob.m), mpz_class(x * y).get_str());
        }
        if (d > 0) {
            ASSERT_EQ(CustomMath::division(oa.m, d), mpz_class(x / mpz_class(std::to_string(d), 10)).get_str());
        }
        if (y != 0) {
            ASSERT_EQ(CustomMath::division(oa.m, ob.m), mpz_class(x / y).get_str());
        }
    }
}

// The two faults that started this test, kept by name.
TEST(Fuzz, DivisorWithAFarLargerHugeExponent) {
    EXPECT_EQ(CC::division(BigNumber{"1", "1000000000000000000"}, BigNumber{"1", "2000000000000000000"}),
              (BigNumber{"0", "0"}));
    EXPECT_EQ(CC::division(BigNumber{"5"}, BigNumber{"1", "9999999999999999999"}), (BigNumber{"0", "0"}));
    EXPECT_EQ(CC::division("5e3", "1e9999999999999999999"), (BigNumber{"0", "0"}));
}

}  // namespace
