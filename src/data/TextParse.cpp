/*
 * Turns raw text into pieces, ints and amount pairs, handing numbers over with a bool that tells
 * whether they could be read. Digits are checked before anything is converted or copied. toInt()
 * leaves its output alone on failure, while the amount readers overwrite both outputs with "0".
 * The functions keep no state of their own.
 */
#include "data/TextParse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace textParse {

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // find("") matches right where it starts, so without this exit the loop below would add empty
    // pieces without end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        // Adjacent separators give an empty piece: "5,,7" becomes "5", "" and "7".
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> componentSeparatedByString(const std::string& text, const std::string& separator) {
    return split(text, separator);
}

bool isDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool toInt(const std::string& text, int& value) {
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) return false;
    std::string core = text.substr(begin, end - begin + 1);
    // A lone sign leaves an empty rest, which isDigits() refuses.
    std::size_t digits = (core[0] == '-' || core[0] == '+') ? 1 : 0;
    if (!isDigits(core.substr(digits))) return false;
    // strtoll reports overflow through errno but doesn't clear it on success, so it is reset
    // first.
    errno = 0;
    const long long parsed = std::strtoll(core.c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string trimLeadingZeros(const std::string& text) {
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string::npos) return text.empty() ? text : "0";
    return text.substr(first);
}

bool soundAmount(const std::string& mantissa, const std::string& exponent, std::string& outMantissa,
                 std::string& outExponent) {
    if (!isDigits(mantissa) || !isDigits(exponent)) {
        outMantissa = "0";
        outExponent = "0";
        return false;
    }
    outMantissa = mantissa;
    outExponent = exponent;
    return true;
}

bool soundAmountText(const std::string& text, std::string& outMantissa, std::string& outExponent) {
    // "15e" splits into "15" and "", so it ends as zero, as does "1e2e3" with its three pieces.
    const std::vector<std::string> parts = split(text, "e");
    if (parts.size() == 1) return soundAmount(parts[0], "0", outMantissa, outExponent);
    if (parts.size() == 2) return soundAmount(parts[0], parts[1], outMantissa, outExponent);
    outMantissa = outExponent = "0";
    return false;
}

}  // namespace textParse
