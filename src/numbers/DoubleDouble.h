#pragma once
// Double-double arithmetic: a value as the unevaluated sum hi + lo, about 32
// significant digits from IEEE doubles alone, so the same bits on every
// platform. Products split through fma, which rounds once everywhere; plain
// sums never meet a product, so no compiler can fuse them into one.
// Internal to numbers/.
#include <cmath>

namespace dd {

struct DD {
    double hi = 0, lo = 0;
};

inline DD quickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

inline DD twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

inline DD twoProduct(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

inline DD add(const DD& a, const DD& b) {
    DD s = twoSum(a.hi, b.hi);
    const DD t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum(s.hi, s.lo);
}

inline DD negate(const DD& a) { return {-a.hi, -a.lo}; }

inline DD multiply(const DD& a, const DD& b) {
    DD p = twoProduct(a.hi, b.hi);
    p.lo += std::fma(a.hi, b.lo, a.lo * b.hi);
    return quickTwoSum(p.hi, p.lo);
}

inline DD multiply(const DD& a, double b) {
    DD p = twoProduct(a.hi, b);
    p.lo = std::fma(a.lo, b, p.lo);
    return quickTwoSum(p.hi, p.lo);
}

inline DD divide(const DD& a, const DD& b) {
    const double q1 = a.hi / b.hi;
    DD r = add(a, negate(multiply(b, q1)));
    const double q2 = r.hi / b.hi;
    r = add(r, negate(multiply(b, q2)));
    const double q3 = r.hi / b.hi;
    return add(quickTwoSum(q1, q2), DD{q3, 0});
}

inline DD divideByTen(const DD& a) {
    const double q1 = a.hi / 10;
    const DD p = twoProduct(q1, 10);
    DD s = twoSum(a.hi, -p.hi);
    s.lo -= p.lo;
    s.lo += a.lo;
    const double q2 = (s.hi + s.lo) / 10;
    return quickTwoSum(q1, q2);
}

}  // namespace dd
