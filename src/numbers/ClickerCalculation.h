#pragma once
// Creation, comparison, arithmetic and abbreviated display of BigNumber values.
//
// All functions are class-level, keep no state and return new values; no
// operand is changed. Where a function takes texts, each text is a value in
// text form ("15e3", "500e000001", "42"), split at "e".
//
// Sums and differences of values of at most 99 digits are exact, and so are
// products of two values whose exponents are both the text "0"; other results
// keep a limited number of leading digits (cut, not rounded). No result is
// negative: subtraction gives the size of the difference, so callers compare
// with isSmaller first.
//
// Operands are read defensively: a value with no element or more than two
// makes both operands of a two-operand function zero (see getDataSet); an
// element that is empty or holds anything but 0-9 reads as "0"; leading zeros
// of a mantissa are ignored; a zero mantissa is zero whatever its exponent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/BigNumber.h"

class ClickerCalculation {
public:
    // [m] and [m, e], the texts taken as given.
    static BigNumber getNewVector(const std::string& m);
    static BigNumber getNewVector(const std::string& m, const std::string& e);

    // A value from its text form: "15e3" gives [15, 3], "15" gives [15]; a
    // text with more than one "e" gives a value of three or more elements
    // (which the operations treat as malformed).
    static BigNumber getValueForText(std::string_view text);
    // The text form of a value: "15e3", or the mantissa alone for [15] and
    // [15, "0"]. Malformed values give "0".
    static std::string getTextForValue(const BigNumber& v);

    // The full decimal text: the mantissa followed by exponent-many "0"
    // characters ([15, 3] and "15e3" give "15000"). An empty value gives "0".
    // A value whose expansion would not fit in memory (more than a million
    // digits) gives its text form instead.
    static std::string getStringValueForData(const BigNumber& v);
    static std::string getStringValueForData(std::string_view text);

    // [mantissa of a, exponent of a, mantissa of b, exponent of b], "0" for a
    // missing exponent; four "0" texts when either value has no element or
    // more than two.
    static std::vector<std::string> getDataSet(const BigNumber& a, const BigNumber& b);

    // a < b; equal values give false.
    static bool isSmaller(const BigNumber& a, const BigNumber& b);
    static bool isSmaller(std::string_view a, std::string_view b);

    static BigNumber addition(const BigNumber& a, const BigNumber& b);
    static BigNumber addition(std::string_view a, std::string_view b);

    // The size of a - b. A difference that comes to a zero mantissa beside a
    // non-"0" exponent reads [1, exponent].
    static BigNumber subtraction(const BigNumber& a, const BigNumber& b);
    static BigNumber subtraction(std::string_view a, std::string_view b);

    static BigNumber multiplication(const BigNumber& a, const BigNumber& b);
    static BigNumber multiplication(std::string_view a, std::string_view b);

    // a / b rounded down: [m1 / m2, e1 - e2]. When the mantissas alone give a
    // zero quotient, digits are taken back from the exponent so the result is
    // the true quotient (exact up to 99 digits). A divisor of any length
    // divides exactly; one with a larger exponent than the dividend gives the
    // exact quotient with exponent "0". A zero divisor gives [0, 0].
    static BigNumber division(const BigNumber& a, const BigNumber& b);
    static BigNumber division(std::string_view a, std::string_view b);
    // a / [decimal text of d, "0"]; d of zero or below gives [0, 0].
    static BigNumber division(const BigNumber& a, int64_t d);
    static BigNumber division(std::string_view a, int64_t d);

    // a as a whole percentage of b, rounded down, exact for any sizes: 0 to
    // 99 when a < b, otherwise 100 (so a zero b gives 100).
    static float getPercentage(const BigNumber& a, const BigNumber& b);
    static float getPercentage(std::string_view a, std::string_view b);

    // True for an empty value, for ["0"] and for ["0", "0"]; [0, 5] is not
    // zero by this test (its texts are not both "0").
    static bool isNumberZero(const BigNumber& v);

    // The short label of an amount: at most three digits, a point, two
    // decimals (cut, not rounded) and a suffix for the power of a thousand:
    // "999", "1.00K", "12.34K", "123.45M", "9.99v"; from 67 digits on "e" and
    // the digit count ("1.23e67"). A mantissa already in text form ("5e3") is
    // returned as it is.
    static std::string getAbbreviationForValue(const BigNumber& v);
    static std::string getAbbreviationForValue(std::string_view m, std::string_view e);

    // The suffix for 10^(3k), k from 1 ("K") to 21 ("v"); empty otherwise.
    static std::string getIterationForAbbreviation(int k);
};
