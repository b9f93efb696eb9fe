#pragma once
// Defensive readers for texts that come from stored rows: ids, digit strings
// and amounts. Stored data may be damaged; these never throw and say whether
// the text was sound.
#include <cstdint>
#include <string>
#include <vector>

namespace textParse {

// Splits at every occurrence of the separator; "" gives one empty piece.
std::vector<std::string> split(const std::string& text, const std::string& separator);
// The same split under the name the game's screens know it by.
std::vector<std::string> componentSeparatedByString(const std::string& text, const std::string& separator);
// True for one or more characters, all '0'..'9'.
bool isDigits(const std::string& text);
// Reads an optionally signed decimal int that fits 32 bits, surrounding
// spaces allowed; false (value untouched) otherwise.
bool toInt(const std::string& text, int& value);
// The same for a whole text that fits 64 bits (no spaces, no trailing characters).
bool toInt64(const std::string& text, int64_t& value);
// "007" -> "7", "000" -> "0".
std::string trimLeadingZeros(const std::string& text);
// A stored amount pair read soundly: kept as it is when both texts are digits,
// otherwise the pair becomes zero, "0" and "0". Returns false when a text had to be replaced.
bool soundAmount(const std::string& mantissa, const std::string& exponent, std::string& outMantissa,
                 std::string& outExponent);
// An amount in text form ("15", "15e3") read soundly; false when replaced by 0.
bool soundAmountText(const std::string& text, std::string& outMantissa, std::string& outExponent);

// What a stored amount pair turned out to be when read by readStoredAmount.
enum class StoredAmount {
    Sound,        // digits and digits: kept as it is
    Rewritten,    // the same number in another form ("1.5e+3", " 12", a signed exponent): kept, in digits
    Negative,     // below zero, which no amount can be: 0
    BadExponent,  // the mantissa reads but the exponent does not: the mantissa alone
    Unreadable,   // empty, NULL or not a number: the caller's default
};
// Reads a stored amount pair as whole decimal digits, losing nothing that can
// be read: a decimal or scientific text ("1.0e+308", the text SQLite gives a
// REAL stored in a text column) becomes its digits and exponent, a fraction is
// cut off, an exponent column with a sign counts with it. The result is in
// outMantissa and outExponent except for Unreadable (both "0" then).
StoredAmount readStoredAmount(const std::string& mantissa, const std::string& exponent, std::string& outMantissa,
                              std::string& outExponent);

}  // namespace textParse
