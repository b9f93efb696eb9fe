#include "numbers/DigitText.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

namespace digits {

bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view stripZeros(std::string_view s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return s.substr(i);
}

std::string_view readNumber(std::string_view s) { return isDigits(s) ? stripZeros(s) : std::string_view("0"); }

int compare(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

static void trimLeadingZeros(std::string& s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    if (i) s.erase(0, i);
}

std::string addShifted(std::string_view a, size_t za, std::string_view b, size_t zb) {
    // Write the longer operand out, then add the other one into it.
    if (b.size() + zb > a.size() + za) {
        std::swap(a, b);
        std::swap(za, zb);
    }
    const size_t n = a.size() + za + 1;
    std::string out(n, '0');
    std::copy(a.begin(), a.end(), out.begin() + 1);
    int carry = 0;
    size_t pos = n - 1 - zb;  // the cell of b's last digit
    for (size_t j = b.size(); j-- > 0; --pos) {
        int sum = (out[pos] - '0') + (b[j] - '0') + carry;
        carry = sum >= 10;
        out[pos] = char('0' + (carry ? sum - 10 : sum));
    }
    for (; carry; --pos) {  // the leading '0' cell stops it
        int sum = (out[pos] - '0') + 1;
        carry = sum >= 10;
        out[pos] = char('0' + (carry ? 0 : sum));
    }
    trimLeadingZeros(out);
    return out;
}

std::string subShifted(std::string_view a, size_t za, std::string_view b, size_t zb) {
    // a x 10^za >= b x 10^zb: write a out, take b away from it.
    const size_t n = a.size() + za;
    if (b.size() + zb > n) return "0";  // never asked for; keeps every write inside out
    std::string out(n, '0');
    std::copy(a.begin(), a.end(), out.begin());
    int borrow = 0;
    size_t pos = n - 1 - zb;
    for (size_t j = b.size(); j-- > 0; --pos) {
        int d = (out[pos] - '0') - (b[j] - '0') - borrow;
        borrow = d < 0;
        out[pos] = char('0' + (borrow ? d + 10 : d));
    }
    // a is not smaller, so a non-zero digit stops the borrow; the bound keeps
    // a caller that breaks that promise inside the buffer all the same.
    for (; borrow && pos < n; --pos) {
        int d = (out[pos] - '0') - 1;
        borrow = d < 0;
        out[pos] = char('0' + (borrow ? 9 : d));
    }
    trimLeadingZeros(out);
    return out;
}

bool toU64(std::string_view s, uint64_t& out) {
    if (s.size() > 19) return false;
    uint64_t v = 0;
    for (char c : s) v = v * 10 + uint64_t(c - '0');
    out = v;
    return true;
}

std::string fromU64(uint64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

// Little-endian limbs of 10^9 for the product, with room on the stack for
// the usual sizes (up to 216 digits per operand).
namespace {
constexpr uint32_t kBase = 1000000000u;

template <typename T, size_t Inline>
struct LimbBuffer {
    T inl[Inline];
    std::unique_ptr<T[]> heap;
    T* p = inl;
    size_t n = 0;

    explicit LimbBuffer(size_t count) : n(count) {
        if (count > Inline) {
            heap.reset(new T[count]);
            p = heap.get();
        }
    }
};
using Limbs = LimbBuffer<uint32_t, 24>;

void toLimbs(std::string_view s, Limbs& out) {
    size_t end = s.size();
    for (size_t k = 0; k < out.n; ++k) {
        size_t begin = end >= 9 ? end - 9 : 0;
        uint32_t v = 0;
        for (size_t i = begin; i < end; ++i) v = v * 10 + uint32_t(s[i] - '0');
        out.p[k] = v;
        end = begin;
    }
}
}  // namespace

std::string multiply(std::string_view a, std::string_view b) {
    if (a == "0" || b == "0") return "0";
    if (a.size() + b.size() <= 19) {
        uint64_t x = 0, y = 0;
        toU64(a, x);
        toU64(b, y);
        return fromU64(x * y);
    }
    Limbs la((a.size() + 8) / 9), lb((b.size() + 8) / 9);
    toLimbs(a, la);
    toLimbs(b, lb);
    const size_t nr = la.n + lb.n;
    LimbBuffer<uint64_t, 48> product(nr);
    uint64_t* r = product.p;
    std::fill(r, r + nr, 0);
    for (size_t i = 0; i < la.n; ++i) {
        uint64_t carry = 0, x = la.p[i];
        if (x == 0) continue;
        for (size_t j = 0; j < lb.n; ++j) {
            uint64_t cur = r[i + j] + x * lb.p[j] + carry;
            r[i + j] = cur % kBase;
            carry = cur / kBase;
        }
        size_t k = i + lb.n;
        while (carry) {
            uint64_t cur = r[k] + carry;
            r[k] = cur % kBase;
            carry = cur / kBase;
            ++k;
        }
    }
    size_t top = nr;
    while (top > 1 && r[top - 1] == 0) --top;
    std::string out;
    out.reserve(top * 9);
    out += fromU64(r[top - 1]);
    char buf[9];
    for (size_t k = top - 1; k-- > 0;) {
        uint64_t v = r[k];
        for (int i = 8; i >= 0; --i) {
            buf[i] = char('0' + v % 10);
            v /= 10;
        }
        out.append(buf, 9);
    }
    return out;
}

std::string divideSmall(std::string_view a, uint64_t d) {
    if (d == 0) return "0";
    std::string out(a.size(), '0');
    if (d <= 18000000000ull) {
        // Nine digits per step: rem < d, so rem x 10^9 + chunk stays in 64 bits.
        static constexpr uint64_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
        uint64_t rem = 0;
        size_t pos = 0;
        size_t len = a.size() % 9 ? a.size() % 9 : 9;
        while (pos < a.size()) {
            uint64_t chunk = 0;
            for (size_t i = 0; i < len; ++i) chunk = chunk * 10 + uint64_t(a[pos + i] - '0');
            uint64_t cur = rem * kPow10[len] + chunk;
            uint64_t q = cur / d;
            rem = cur % d;
            for (size_t i = len; i-- > 0;) {
                out[pos + i] = char('0' + q % 10);
                q /= 10;
            }
            pos += len;
            len = 9;
        }
    } else {
        unsigned __int128 rem = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            rem = rem * 10 + unsigned(a[i] - '0');
            out[i] = char('0' + unsigned(rem / d));
            rem %= d;
        }
    }
    trimLeadingZeros(out);
    return out;
}

namespace {

// Limbs of 10^9, least significant first, in a vector (division sizes vary).
std::vector<uint32_t> limbsOf(std::string_view s) {
    std::vector<uint32_t> out((s.size() + 8) / 9);
    size_t end = s.size();
    for (auto& limb : out) {
        const size_t begin = end >= 9 ? end - 9 : 0;
        uint32_t v = 0;
        for (size_t i = begin; i < end; ++i) v = v * 10 + uint32_t(s[i] - '0');
        limb = v;
        end = begin;
    }
    return out;
}

// u x f in place for a small factor f; the carry out is returned.
uint32_t scale(std::vector<uint32_t>& u, uint32_t f) {
    uint64_t carry = 0;
    for (auto& limb : u) {
        const uint64_t cur = uint64_t(limb) * f + carry;
        limb = uint32_t(cur % kBase);
        carry = cur / kBase;
    }
    return uint32_t(carry);
}

std::string limbsToText(const std::vector<uint32_t>& r) {
    size_t top = r.size();
    while (top > 1 && r[top - 1] == 0) --top;
    std::string out = fromU64(r[top - 1]);
    out.reserve(top * 9);
    char buf[9];
    for (size_t k = top - 1; k-- > 0;) {
        uint32_t v = r[k];
        for (int i = 8; i >= 0; --i) {
            buf[i] = char('0' + v % 10);
            v /= 10;
        }
        out.append(buf, 9);
    }
    return out;
}

}  // namespace

std::string divideBig(std::string_view a, std::string_view d) {
    if (compare(a, d) < 0) return "0";
    uint64_t small;
    if (toU64(d, small)) return divideSmall(a, small);
    // Long division on limbs of 10^9, one quotient limb per step, the digit
    // guessed from the leading limbs and corrected (the classic schoolbook
    // method). Scaling both operands so the divisor's top limb is at least
    // half the base keeps every guess within two of the true digit.
    std::vector<uint32_t> u = limbsOf(a), v = limbsOf(d);
    const size_t n = v.size(), m = u.size() - n;
    const uint32_t f = uint32_t(kBase / (uint64_t(v[n - 1]) + 1));
    u.push_back(scale(u, f));
    scale(v, f);
    std::vector<uint32_t> q(m + 1, 0);
    const uint64_t vTop = v[n - 1], vNext = v[n - 2];
    for (size_t j = m + 1; j-- > 0;) {
        const uint64_t top = uint64_t(u[j + n]) * kBase + u[j + n - 1];
        uint64_t qhat = top / vTop, rhat = top % vTop;
        while (qhat >= kBase || qhat * vNext > rhat * kBase + u[j + n - 2]) {
            --qhat;
            rhat += vTop;
            if (rhat >= kBase) break;
        }
        // u[j .. j + n] -= qhat x v
        int64_t borrow = 0;
        uint64_t carry = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t p = qhat * v[i] + carry;
            carry = p / kBase;
            int64_t t = int64_t(u[i + j]) - int64_t(p % kBase) - borrow;
            borrow = t < 0;
            u[i + j] = uint32_t(borrow ? t + int64_t(kBase) : t);
        }
        int64_t t = int64_t(u[j + n]) - int64_t(carry) - borrow;
        borrow = t < 0;
        u[j + n] = uint32_t(borrow ? t + int64_t(kBase) : t);
        if (borrow) {  // the guess was one too large: add the divisor back
            --qhat;
            uint64_t c = 0;
            for (size_t i = 0; i < n; ++i) {
                const uint64_t sum = uint64_t(u[i + j]) + v[i] + c;
                u[i + j] = uint32_t(sum % kBase);
                c = sum / kBase;
            }
            u[j + n] = uint32_t((uint64_t(u[j + n]) + c) % kBase);
        }
        q[j] = uint32_t(qhat);
    }
    return limbsToText(q);
}

std::string divide(std::string_view a, std::string_view d) {
    uint64_t v;
    if (toU64(d, v)) return divideSmall(a, v);  // every 19-digit text fits 64 bits
    return divideBig(a, d);
}

}  // namespace digits
