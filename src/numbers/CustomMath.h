#pragma once
// Arithmetic on plain decimal digit texts: non-negative integers without an
// exponent ("0", "15", "12345678901234567890...").
//
// Every operation returns a new text and keeps no state. A text that is empty
// or holds anything but the characters 0-9 counts as "0", so a bad operand
// never reads out of bounds; leading zeros do not change a number's value.
#include <cstdint>
#include <string>
#include <string_view>

class CustomMath {
public:
    // a < b as numbers; equal numbers give false.
    static bool isSmaller(std::string_view a, std::string_view b);

    // a + b. Digits are added from the right, so leading zeros of the longer
    // text survive: exponent texts keep their width ("000000" + "1" is
    // "000001").
    static std::string addition(std::string_view a, std::string_view b);

    // The size of the difference, |a - b|, without leading zeros ("0" when
    // equal).
    static std::string subtraction(std::string_view a, std::string_view b);

    // a x b without leading zeros; "0" when either text is empty.
    static std::string multiplication(std::string_view a, std::string_view b);

    // a / d rounded down, without leading zeros, for a positive d; "0" when a
    // is smaller than d. A d of zero or below has no quotient: "0".
    static std::string division(std::string_view a, int64_t d);

    // a / d rounded down for a divisor of any length ("0" for a zero d).
    static std::string division(std::string_view a, std::string_view d);
};
