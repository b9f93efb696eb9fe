#include "numbers/ClickerCalculation.h"

#include <algorithm>
#include <charconv>

#include "numbers/CustomMath.h"
#include "numbers/DigitText.h"

namespace {

// Sums and differences are exact while both values have at most this many
// digits; from kApproxFrom digits on the smaller operand stops mattering.
constexpr uint64_t kExactDigits = 99;
constexpr uint64_t kApproxFrom = 101;
// Beyond this a written-out value would not fit in memory.
constexpr uint64_t kMaxExpandedDigits = 1000000;

// One operand, read without copying.
struct Val {
    std::string_view m;      // mantissa: digits, no leading zeros, "0" for zero
    std::string_view eText;  // exponent as given (leading zeros kept), or "0"
    std::string_view e;      // exponent without leading zeros
    uint64_t ev = 0;         // its value, when !big
    bool big = false;        // exponent of more than 18 digits: kept as text
};

inline Val readVal(std::string_view m, std::string_view e) {
    Val v;
    v.m = digits::readNumber(m);
    if (e.size() == 1 && e[0] == '0') {  // the usual exponent
        v.eText = v.e = e;
        return v;
    }
    v.eText = digits::isDigits(e) ? e : std::string_view("0");
    v.e = digits::stripZeros(v.eText);
    v.big = v.e.size() > 18;
    if (!v.big) digits::toU64(v.e, v.ev);
    return v;
}

// For comparisons, sums and differences a zero mantissa is the value zero,
// whatever exponent stands beside it.
inline void normalizeZero(Val& v) {
    if (v.m.size() == 1 && v.m[0] == '0') {
        v.eText = v.e = "0";
        v.ev = 0;
        v.big = false;
    }
}

const Val kZero = readVal("0", "0");

// The data set rule: a value with no element or more than two makes both
// operands zero.
bool readPair(const BigNumber& a, const BigNumber& b, Val& x, Val& y) {
    if (a.empty() || a.size() > 2 || b.empty() || b.size() > 2) {
        x = y = kZero;
        return false;
    }
    x = readVal(a[0], a.size() > 1 ? std::string_view(a[1]) : std::string_view("0"));
    y = readVal(b[0], b.size() > 1 ? std::string_view(b[1]) : std::string_view("0"));
    return true;
}

// Splits a text form at "e": returns the number of pieces (3 for "three or
// more"); e is "0" for a single piece.
int splitText(std::string_view text, std::string_view& m, std::string_view& e) {
    size_t p = text.find('e');
    if (p == std::string_view::npos) {
        m = text;
        e = "0";
        return 1;
    }
    m = text.substr(0, p);
    e = text.substr(p + 1);
    return e.find('e') == std::string_view::npos ? 2 : 3;
}

void readTextPair(std::string_view a, std::string_view b, Val& x, Val& y) {
    std::string_view m1, e1, m2, e2;
    if (splitText(a, m1, e1) > 2 || splitText(b, m2, e2) > 2) {
        x = y = kZero;
        return;
    }
    x = readVal(m1, e1);
    y = readVal(m2, e2);
}

// ---- digit counts: len(mantissa) + exponent --------------------------------

std::string countText(const Val& v) {
    return std::string(digits::stripZeros(CustomMath::addition(v.e, digits::fromU64(v.m.size()))));
}

int compareCounts(const Val& a, const Val& b) {
    if (!a.big && !b.big) {
        uint64_t ga = a.m.size() + a.ev, gb = b.m.size() + b.ev;
        return ga < gb ? -1 : (ga > gb ? 1 : 0);
    }
    return digits::compare(countText(a), countText(b));
}

bool countAtMost(const Val& v, uint64_t limit) { return !v.big && v.m.size() + v.ev <= limit; }

// Whole value comparison: digit counts first, then the mantissas padded on
// the right to the same length.
int compareVals(const Val& a, const Val& b) {
    int c = compareCounts(a, b);
    if (c) return c;
    const size_t n = std::max(a.m.size(), b.m.size());
    for (size_t i = 0; i < n; ++i) {
        char x = i < a.m.size() ? a.m[i] : '0';
        char y = i < b.m.size() ? b.m[i] : '0';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// x - y for exponents as a signed amount; `huge` when it does not fit 63 bits.
struct ExpDiff {
    bool negative = false;
    bool huge = false;
    uint64_t size = 0;
};

ExpDiff expDiff(const Val& x, const Val& y) {
    ExpDiff d;
    if (!x.big && !y.big) {
        d.negative = x.ev < y.ev;
        d.size = d.negative ? y.ev - x.ev : x.ev - y.ev;
        return d;
    }
    d.negative = digits::compare(x.e, y.e) < 0;
    std::string s = d.negative ? digits::subShifted(y.e, 0, x.e, 0) : digits::subShifted(x.e, 0, y.e, 0);
    d.huge = !(s.size() <= 18 && digits::toU64(s, d.size));
    return d;
}

// S in units of 10^(L's exponent), rounded down: the digits and the zeros
// after them.
struct Shifted {
    std::string_view d;
    size_t zeros = 0;
};

Shifted inUnitsOf(const Val& s, const Val& l) {
    ExpDiff diff = expDiff(s, l);
    if (!diff.negative) return {s.m, size_t(diff.size)};  // bounded: S has no more digits than L
    if (diff.huge || diff.size >= s.m.size()) return {"0", 0};
    return {s.m.substr(0, s.m.size() - size_t(diff.size)), 0};
}

// Moves the texts in (an initializer list would copy them).
BigNumber make(std::string m, std::string e) {
    BigNumber v;
    v.reserve(2);
    v.emplace_back(std::move(m));
    v.emplace_back(std::move(e));
    return v;
}
BigNumber make(std::string m, std::string_view e) { return make(std::move(m), std::string(e)); }
BigNumber make(std::string m, const char* e) { return make(std::move(m), std::string(e)); }

// Values of up to 18 digits written out fit 64 bits, and so do their sums.
constexpr uint64_t kMachineDigits = 18;

uint64_t machineValue(const Val& v) {
    uint64_t x = 0;
    digits::toU64(v.m, x);
    for (uint64_t i = 0; i < v.ev; ++i) x *= 10;
    return x;
}

BigNumber add(Val a, Val b) {
    normalizeZero(a);
    normalizeZero(b);
    if (countAtMost(a, kMachineDigits) && countAtMost(b, kMachineDigits))
        return make(digits::fromU64(machineValue(a) + machineValue(b)), "0");
    const bool aExact = countAtMost(a, kExactDigits), bExact = countAtMost(b, kExactDigits);
    if (aExact && bExact) return make(digits::addShifted(a.m, a.ev, b.m, b.ev), "0");
    if (bExact && !countAtMost(a, kApproxFrom - 1)) return make(std::string(a.m), a.eText);
    if (aExact && !countAtMost(b, kApproxFrom - 1)) return make(std::string(b.m), b.eText);

    const Val& l = compareCounts(a, b) >= 0 ? a : b;
    const Val& s = &l == &a ? b : a;
    Shifted sh = inUnitsOf(s, l);
    std::string sum = digits::addShifted(l.m, 0, sh.d, sh.zeros);
    if (sum.size() > l.m.size()) {
        const size_t cut = sum.size() - l.m.size();
        sum.resize(l.m.size());
        return make(std::move(sum), CustomMath::addition(l.eText, digits::fromU64(cut)));
    }
    return make(std::move(sum), l.eText);
}

BigNumber subtract(Val a, Val b) {
    normalizeZero(a);
    normalizeZero(b);
    if (compareVals(a, b) < 0) std::swap(a, b);
    const Val& l = a;
    const Val& s = b;
    BigNumber r;
    if (countAtMost(l, kMachineDigits))  // then s is no longer
        return make(digits::fromU64(machineValue(l) - machineValue(s)), "0");
    if (countAtMost(l, kExactDigits) && countAtMost(s, kExactDigits))
        r = make(digits::subShifted(l.m, l.ev, s.m, s.ev), "0");
    else if (countAtMost(s, kExactDigits) && !countAtMost(l, kApproxFrom - 1)) r = make(std::string(l.m), l.eText);
    else {
        Shifted sh = inUnitsOf(s, l);
        r = make(digits::subShifted(l.m, 0, sh.d, sh.zeros), l.eText);
    }
    // A difference too small to show beside a large exponent still reads as
    // one unit of it, never as a zero that is not "0".
    if (r[0] == "0" && r[1] != "0") r[0].assign(1, '1');
    return r;
}

BigNumber multiply(const Val& a, const Val& b) {
    std::string p = digits::multiply(a.m, b.m);
    if (a.eText == "0" && b.eText == "0") return make(std::move(p), "0");
    const size_t k = std::max(a.m.size(), b.m.size());
    std::string e = CustomMath::addition(a.eText, b.eText);
    if (p.size() > k) {
        const size_t cut = p.size() - k;
        p.resize(k);
        e = CustomMath::addition(e, digits::fromU64(cut));
    }
    return make(std::move(p), std::move(e));
}

BigNumber divide(const Val& a, const Val& b) {
    if (b.m == "0" || a.m == "0") return make("0", "0");
    ExpDiff diff = expDiff(a, b);
    if (diff.negative && (diff.size || diff.huge)) {
        // No negative exponents: fold the divisor's extra power of ten into
        // the dividend, floor(m1 / (m2 x 10^k)) = floor(floor(m1 / 10^k) / m2).
        if (diff.huge || diff.size >= a.m.size()) return make("0", "0");
        return make(digits::divide(a.m.substr(0, a.m.size() - size_t(diff.size)), b.m), "0");
    }
    std::string q = digits::divide(a.m, b.m);
    std::string e = (!a.big && !b.big) ? digits::fromU64(diff.size) : digits::subShifted(a.e, 0, b.e, 0);
    if (q == "0" && e != "0") {
        // The mantissas alone give nothing: take digits back from the
        // exponent, enough for a quotient of up to 99 digits.
        const uint64_t room = kExactDigits + b.m.size() - a.m.size();  // a.m < b.m here
        const uint64_t take = (diff.huge || diff.size > room) ? room : diff.size;
        std::string shifted(a.m);
        shifted.append(size_t(take), '0');
        q = digits::divide(shifted, b.m);
        e = (!diff.huge && take == diff.size) ? std::string("0") : digits::subShifted(e, 0, digits::fromU64(take), 0);
    }
    return make(std::move(q), std::move(e));
}

float percentage(Val a, Val b) {
    normalizeZero(a);
    normalizeZero(b);
    if (compareVals(a, b) >= 0) return 100.0f;
    // a < b, so b is not zero. When b has three more digits than a, 100 a is
    // below b.
    if (!a.big && !b.big) {
        uint64_t ga = a.m.size() + a.ev, gb = b.m.size() + b.ev;
        if (gb >= ga + 3) return 0.0f;
    } else {
        std::string ga = countText(a);
        std::string gb = countText(b);
        if (digits::compare(digits::addShifted(ga, 0, "3", 0), gb) <= 0) return 0.0f;
    }
    // Digit counts within two of each other: write both out over their common
    // exponent (only the small exponent difference becomes zeros).
    ExpDiff diff = expDiff(a, b);
    size_t za = diff.negative ? 0 : size_t(diff.size);
    size_t zb = diff.negative ? size_t(diff.size) : 0;
    if (a.m.size() + za + 2 <= 19 && b.m.size() + zb <= 19) {
        uint64_t x = 0, y = 0;
        digits::toU64(a.m, x);
        digits::toU64(b.m, y);
        for (size_t i = 0; i < za; ++i) x *= 10;
        for (size_t i = 0; i < zb; ++i) y *= 10;
        return float((x * 100) / y);
    }
    std::string num(a.m);
    num.append(za + 2, '0');
    std::string den(b.m);
    den.append(zb, '0');
    uint64_t p = 0;
    digits::toU64(digits::divideBig(num, den), p);
    return float(p);
}

std::string expand(std::string_view m, std::string_view e) {
    Val v = readVal(m, e);
    if (v.m == "0") return "0";
    if (v.big || v.ev > kMaxExpandedDigits) {
        std::string text(v.m);
        text += 'e';
        text += v.e;
        return text;
    }
    std::string out;
    out.reserve(v.m.size() + size_t(v.ev));
    out += v.m;
    out.append(size_t(v.ev), '0');
    return out;
}

}  // namespace

BigNumber ClickerCalculation::getNewVector(const std::string& m) { return BigNumber{m}; }

BigNumber ClickerCalculation::getNewVector(const std::string& m, const std::string& e) { return BigNumber{m, e}; }

BigNumber ClickerCalculation::getValueForText(std::string_view text) {
    BigNumber v;
    size_t start = 0;
    for (;;) {
        size_t p = text.find('e', start);
        v.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return v;
}

std::string ClickerCalculation::getTextForValue(const BigNumber& v) {
    if (v.empty() || v.size() > 2) return "0";
    Val x = readVal(v[0], v.size() > 1 ? std::string_view(v[1]) : std::string_view("0"));
    std::string text(x.m);
    if (x.eText != "0") {
        text += 'e';
        text += x.eText;
    }
    return text;
}

std::string ClickerCalculation::getStringValueForData(const BigNumber& v) {
    if (v.empty()) return "0";
    return expand(v[0], v.size() == 2 ? std::string_view(v[1]) : std::string_view("0"));
}

std::string ClickerCalculation::getStringValueForData(std::string_view text) {
    std::string_view m, e;
    if (splitText(text, m, e) != 2) e = "0";
    return expand(m, e);
}

std::vector<std::string> ClickerCalculation::getDataSet(const BigNumber& a, const BigNumber& b) {
    if (a.empty() || a.size() > 2 || b.empty() || b.size() > 2) return {"0", "0", "0", "0"};
    return {a[0], a.size() > 1 ? a[1] : "0", b[0], b.size() > 1 ? b[1] : "0"};
}

bool ClickerCalculation::isSmaller(const BigNumber& a, const BigNumber& b) {
    Val x, y;
    readPair(a, b, x, y);
    normalizeZero(x);
    normalizeZero(y);
    return compareVals(x, y) < 0;
}

bool ClickerCalculation::isSmaller(std::string_view a, std::string_view b) {
    Val x, y;
    readTextPair(a, b, x, y);
    normalizeZero(x);
    normalizeZero(y);
    return compareVals(x, y) < 0;
}

BigNumber ClickerCalculation::addition(const BigNumber& a, const BigNumber& b) {
    Val x, y;
    readPair(a, b, x, y);
    return add(x, y);
}

BigNumber ClickerCalculation::addition(std::string_view a, std::string_view b) {
    Val x, y;
    readTextPair(a, b, x, y);
    return add(x, y);
}

BigNumber ClickerCalculation::subtraction(const BigNumber& a, const BigNumber& b) {
    Val x, y;
    readPair(a, b, x, y);
    return subtract(x, y);
}

BigNumber ClickerCalculation::subtraction(std::string_view a, std::string_view b) {
    Val x, y;
    readTextPair(a, b, x, y);
    return subtract(x, y);
}

BigNumber ClickerCalculation::multiplication(const BigNumber& a, const BigNumber& b) {
    Val x, y;
    readPair(a, b, x, y);
    return multiply(x, y);
}

BigNumber ClickerCalculation::multiplication(std::string_view a, std::string_view b) {
    Val x, y;
    readTextPair(a, b, x, y);
    return multiply(x, y);
}

BigNumber ClickerCalculation::division(const BigNumber& a, const BigNumber& b) {
    Val x, y;
    readPair(a, b, x, y);
    return divide(x, y);
}

BigNumber ClickerCalculation::division(std::string_view a, std::string_view b) {
    Val x, y;
    readTextPair(a, b, x, y);
    return divide(x, y);
}

static BigNumber divideByInteger(const Val& x, int64_t d) {
    if (d <= 0) return make("0", "0");
    char text[24];
    auto end = std::to_chars(text, text + sizeof text, d).ptr;
    return divide(x, readVal(std::string_view(text, size_t(end - text)), "0"));
}

BigNumber ClickerCalculation::division(const BigNumber& a, int64_t d) {
    if (a.empty() || a.size() > 2) return make("0", "0");
    return divideByInteger(readVal(a[0], a.size() > 1 ? std::string_view(a[1]) : std::string_view("0")), d);
}

BigNumber ClickerCalculation::division(std::string_view a, int64_t d) {
    std::string_view m, e;
    if (splitText(a, m, e) > 2) return make("0", "0");
    return divideByInteger(readVal(m, e), d);
}

float ClickerCalculation::getPercentage(const BigNumber& a, const BigNumber& b) {
    Val x, y;
    readPair(a, b, x, y);
    return percentage(x, y);
}

float ClickerCalculation::getPercentage(std::string_view a, std::string_view b) {
    Val x, y;
    readTextPair(a, b, x, y);
    return percentage(x, y);
}

bool ClickerCalculation::isNumberZero(const BigNumber& v) {
    if (v.empty()) return true;
    if (v.size() == 1) return v[0] == "0";
    if (v.size() == 2) return v[0] == "0" && v[1] == "0";
    return false;
}

// ---- abbreviated display ---------------------------------------------------

std::string ClickerCalculation::getIterationForAbbreviation(int k) {
    static const char* const kSuffixes[] = {"",  "K", "M", "B", "t",  "q",  "Q",  "s",  "S", "o", "n",
                                            "d", "U", "D", "T", "Qt", "Qd", "Sd", "St", "O", "N", "v"};
    if (k < 1 || k > 21) return "";
    return kSuffixes[k];
}

std::string ClickerCalculation::getAbbreviationForValue(const BigNumber& v) {
    if (v.empty() || v.size() > 2) return getAbbreviationForValue("0", "0");
    return getAbbreviationForValue(v[0], v.size() > 1 ? std::string_view(v[1]) : std::string_view("0"));
}

std::string ClickerCalculation::getAbbreviationForValue(std::string_view m, std::string_view e) {
    std::string_view pm, pe;
    if (splitText(m, pm, pe) == 2) return std::string(m);  // already a text form
    Val v = readVal(m, e);
    if (v.m == "0") return "0";

    // n = digit count; r = n mod 3 and the power-of-a-thousand index from it.
    uint64_t n = 0;
    std::string nText;
    if (!v.big) {
        n = v.m.size() + v.ev;
        if (n <= 3) {
            std::string out(v.m);
            out.append(size_t(v.ev), '0');
            return out;
        }
    } else {
        nText = countText(v);
    }
    unsigned r;
    uint64_t k = 0;  // stays 0 (no suffix) for counts too large to hold
    if (!v.big) {
        r = unsigned(n % 3);
        k = n / 3 - (r == 0 ? 1 : 0);
    } else {
        unsigned sum = 0;
        for (char c : nText) sum += unsigned(c - '0');
        r = sum % 3;
    }
    // The first five digits, zeros after the end of the mantissa.
    char d[5];
    for (size_t i = 0; i < 5; ++i) d[i] = i < v.m.size() ? v.m[i] : '0';
    const size_t whole = r == 0 ? 3 : r;
    std::string out(d, whole);
    out += '.';
    out.append(d + whole, 2);
    if (k >= 1 && k <= 21) {
        out += getIterationForAbbreviation(int(k));
    } else {
        out += 'e';
        out += v.big ? nText : digits::fromU64(n);
    }
    return out;
}
