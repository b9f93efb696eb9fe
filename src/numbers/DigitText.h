#pragma once
// Digit-level kernels shared by CustomMath and ClickerCalculation.
//
// They work on views of decimal digit texts and read a number d x 10^z
// ("shifted") without writing its zeros out, so the callers never build the
// full decimal text just to add or compare it. Inputs are already checked:
// digits only, no leading zeros (a lone "0" for zero). Not part of the public
// interface of the numbers folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace digits {

// True for a non-empty text of the characters 0-9 only.
bool isDigits(std::string_view s);

// The number a text stands for: the digits without leading zeros, or "0" for
// zero and for a text that is not a digit text.
std::string_view readNumber(std::string_view s);

// Without leading zeros (a lone "0" stays); s must be a digit text.
std::string_view stripZeros(std::string_view s);

// -1, 0, 1 as a < b, a == b, a > b, for stripped digit texts.
int compare(std::string_view a, std::string_view b);

// a x 10^za + b x 10^zb, without leading zeros.
std::string addShifted(std::string_view a, size_t za, std::string_view b, size_t zb);

// a x 10^za - b x 10^zb, which must not be negative; without leading zeros.
std::string subShifted(std::string_view a, size_t za, std::string_view b, size_t zb);

// a x b, without leading zeros.
std::string multiply(std::string_view a, std::string_view b);

// a / d rounded down, d > 0; without leading zeros.
std::string divideSmall(std::string_view a, uint64_t d);

// a / d rounded down for a stripped non-zero d of any length.
std::string divideBig(std::string_view a, std::string_view d);

// a / d for any stripped non-zero d: the 64-bit path when d fits.
std::string divide(std::string_view a, std::string_view d);

// The value of a stripped digit text of at most 19 digits; false when longer.
bool toU64(std::string_view s, uint64_t& out);

// Decimal text of n.
std::string fromU64(uint64_t n);

}  // namespace digits
