/*
 * Guards the digits kernels, which expect stripped digit texts: operands are normalised first,
 * then views go down and a new text comes back. Special cases such as a zero divisor are settled
 * here.
 */
#include "numbers/CustomMath.h"

#include <algorithm>

#include "numbers/DigitText.h"

bool CustomMath::isSmaller(std::string_view a, std::string_view b) {
    return digits::compare(digits::readNumber(a), digits::readNumber(b)) < 0;
}

std::string CustomMath::addition(std::string_view a, std::string_view b) {
    // Keeps the width of the wider operand: exponent texts such as "000000"
    // grow to "000001", not to "1".
    if (!digits::isDigits(a)) a = "0";
    if (!digits::isDigits(b)) b = "0";
    const size_t width = std::max(a.size(), b.size());
    // The sum comes back stripped, so the padding below restores the width: "0099" + "1" gives
    // "100", then "0100".
    std::string sum = digits::addShifted(digits::stripZeros(a), 0, digits::stripZeros(b), 0);
    if (sum.size() < width) sum.insert(0, width - sum.size(), '0');
    return sum;
}

std::string CustomMath::subtraction(std::string_view a, std::string_view b) {
    std::string_view x = digits::readNumber(a), y = digits::readNumber(b);
    // subShifted needs the larger number first; swapping the views makes "5" and "12" give "7".
    if (digits::compare(x, y) < 0) std::swap(x, y);
    return digits::subShifted(x, 0, y, 0);
}

std::string CustomMath::multiplication(std::string_view a, std::string_view b) {
    return digits::multiply(digits::readNumber(a), digits::readNumber(b));
}

std::string CustomMath::division(std::string_view a, int64_t d) {
    // Must precede the cast below, which would turn -1 into a huge unsigned divisor.
    if (d <= 0) return "0";
    return digits::divideSmall(digits::readNumber(a), uint64_t(d));
}

std::string CustomMath::division(std::string_view a, std::string_view d) {
    std::string_view divisor = digits::readNumber(d);
    if (divisor == "0") return "0";
    return digits::divide(digits::readNumber(a), divisor);
}
