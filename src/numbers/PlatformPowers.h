#pragma once
// The powers of the game's formulas (hero prices and contributions, zone hit
// points, prestige points), the same bits on every platform.
//
// The C library's pow differs between platforms in the last bit for a few
// inputs in a million (and glibc picks other code by processor); a hit point
// total or a price that differs by one unit sends a long game another way.
// Every power the formulas take of a fixed base at a whole exponent in their
// range is therefore a table of the values the game has always had, and the
// steps around the tables (a product, a floor, the digits of a double) are
// exact in IEEE arithmetic. Powers past the tables' range come from
// arithmetic of their own, never from the C library.
#include <cstdint>
#include <string>

namespace powers {

// Table ranges, inclusive.
constexpr int kMinPow107 = -1, kMaxPow107 = 500;
constexpr int kMaxPow155 = 139;
constexpr int kMaxPow1145 = 360;
// 1.3^n x 100 is a finite double up to n = 2687.
constexpr int kMaxPow13 = 2687;

// 1.07^e, 1.55^e, 1.145^e and 1.3^e from the tables; an exponent outside its
// table is clamped to it (no formula asks for one).
double pow107(int e);
double pow155(int e);
double pow1145(int e);
double pow13(int e);

// A positive amount as leading digits and a power of ten.
struct Leading {
    uint64_t digits = 0;
    int64_t exponent = 0;
};

// 1.07^e x 100 as 16 leading digits (rounded) and a power of ten, for e in
// 250 to 500: the contribution factor of hero levels 251 to 501.
Leading contributionLeading(int e);

// The digits before the decimal point of a finite non-negative double,
// exactly ("0" for anything below 1, NaN or negative).
std::string integerDigits(double x);

// 13^n as its 17 leading digits (truncated) and the power of ten beside
// them: 13^n = digits x 10^exponent, to about 30 significant digits before
// the truncation, whatever the width of long double. n >= 0.
Leading power13Leading(int64_t n);

// A checksum (FNV-1a) of the bit patterns of every table entry, in table
// order: what the tests pin.
uint64_t tableChecksum();

}  // namespace powers
