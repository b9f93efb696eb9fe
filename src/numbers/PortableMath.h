#pragma once
// Logarithms and powers of any real argument with the same bits on every
// platform and compiler.
//
// The C libraries round these differently: glibc's log10(40) is one unit in
// the last place above the true value where musl's (the browser build's) is
// right, and glibc picks other code by processor. A bot that compares two
// logarithms, or a price built from one, then plays another game in the
// browser. These are computed in double-double arithmetic from +, -, x, /
// and fma alone (each rounded once by IEEE everywhere) to about 1e-31 and
// rounded once: the correctly rounded result but for inputs whose value lies
// within that of a rounding boundary.
namespace portable {

// The base-10 logarithm of x > 0 (an exact power of ten gives its exponent
// exactly); -inf at 0, NaN below 0 or for NaN, +inf at +inf.
double log10(double x);

// 10^y: exact where 10^y is a double (whole y from 0 to 22); overflows to
// +inf and underflows to 0 as the C library's does.
double exp10(double y);

// x^y for x > 0; 0 for x = 0 and y > 0, +inf for x = 0 and y < 0, 1 for
// y = 0; NaN for negative x (the game never takes one).
double pow(double x, double y);

}  // namespace portable
