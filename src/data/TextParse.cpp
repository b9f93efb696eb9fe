/*
 * Reads numbers and amounts out of text without throwing, telling the caller through the return
 * value how the text fared. An amount is a pair of digit strings, mantissa and power of ten, so
 * its size is not bound by any integer type. isDigits is the gate for the plain readers, and
 * soundAmountText splits at "e" before handing the pair to soundAmount. readStoredAmount is the
 * tolerant path: it keeps plain pairs, and otherwise runs parseDecimal and parseExponent and folds
 * both exponents into one.
 */
#include "data/TextParse.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace textParse {

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            // The rest after the last separator is a piece even when empty: "a,b," gives "a", "b"
            // and "".
            parts.push_back(text.substr(start));
            return parts;
        }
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
    std::size_t digits = (core[0] == '-' || core[0] == '+') ? 1 : 0;
    // strtoll would stop quietly at a stray character, so the digits are checked first; this also
    // rejects a lone sign.
    if (!isDigits(core.substr(digits))) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be mistaken for one of its own.
    errno = 0;
    const long long parsed = std::strtoll(core.c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool toInt64(const std::string& text, int64_t& value) {
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Also keeps out leading spaces, which strtoll would skip by itself.
    if (!isDigits(text.substr(digits))) return false;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    value = parsed;
    return true;
}

std::string trimLeadingZeros(const std::string& text) {
    const std::size_t first = text.find_first_not_of('0');
    // All zeros shrink to a single "0", but an empty text stays empty and so still fails isDigits.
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
    // "15e3" gives mantissa "15" and exponent "3". Only a lower-case "e" splits, and two of them
    // make three parts, which read as zero.
    const std::vector<std::string> parts = split(text, "e");
    if (parts.size() == 1) return soundAmount(parts[0], "0", outMantissa, outExponent);
    if (parts.size() == 2) return soundAmount(parts[0], parts[1], outMantissa, outExponent);
    outMantissa = outExponent = "0";
    return false;
}

namespace {

// A decimal number in text: [sign] digits [. digits] [e|E [sign] digits],
// spaces around it allowed.
struct Decimal {
    bool negative = false;
    std::string digits;    // every digit, the point left out
    int64_t exponent = 0;  // of the last digit
};

// Reads an optional sign and digits from position at and leaves at on the first character after
// them; the caller must check what follows. value is set only on success.
bool parseExponent(const std::string& text, std::size_t& at, int64_t& value) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t start = at;
    int64_t v = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Past a billion digits no amount fits in memory: not a number we can keep.
        if (v > 1'000'000'000) return false;
        v = v * 10 + (text[at] - '0');
    }
    if (at == start) return false;
    value = negative ? -v : v;
    return true;
}

// Collects digits without the point and corrects the exponent for it. "1.50e3" gives digits "150"
// and exponent 3 - 2 = 1, then drops the zero to end as "15" and 2. out must be freshly
// constructed, since digits are appended to it.
bool parseDecimal(const std::string& text, Decimal& out) {
    std::size_t at = text.find_first_not_of(' ');
    const std::size_t end = text.find_last_not_of(' ');
    if (at == std::string::npos) return false;
    const std::string core = text.substr(at, end - at + 1);
    at = 0;
    if (core[at] == '+' || core[at] == '-') out.negative = core[at++] == '-';
    std::size_t fraction = 0;
    bool point = false;
    for (; at < core.size(); ++at) {
        const char c = core[at];
        if (c >= '0' && c <= '9') {
            out.digits += c;
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Rejects a lone sign or point, while ".5" and "5." pass.
    if (out.digits.empty()) return false;
    if (at < core.size() && (core[at] == 'e' || core[at] == 'E')) {
        ++at;
        if (!parseExponent(core, at, out.exponent)) return false;
    }
    if (at != core.size()) return false;
    out.exponent -= int64_t(fraction);
    // Zeros that end a fraction say nothing: "1.0e+308" is 1e308.
    for (; fraction > 0 && out.digits.size() > 1 && out.digits.back() == '0'; --fraction) {
        out.digits.pop_back();
        ++out.exponent;
    }
    return true;
}

}  // namespace

StoredAmount readStoredAmount(const std::string& mantissa, const std::string& exponent, std::string& outMantissa,
                              std::string& outExponent) {
    // Sets the result for the early returns below. The outputs must not be the same strings as the
    // inputs, which are read after this.
    outMantissa = outExponent = "0";
    if (isDigits(mantissa) && isDigits(exponent)) {
        outMantissa = mantissa;
        outExponent = exponent;
        return StoredAmount::Sound;
    }
    Decimal value;
    if (!parseDecimal(mantissa, value)) return StoredAmount::Unreadable;
    const std::string digits = trimLeadingZeros(value.digits);
    // A negative zero such as "-0.0" is not below zero and goes on as a rewritten 0.
    if (value.negative && digits != "0") return StoredAmount::Negative;
    StoredAmount kind = StoredAmount::Rewritten;
    if (isDigits(exponent) && exponent.size() > 15) {
        // An exponent too long for the arithmetic below is still one the game
        // reads: the mantissa's own exponent goes into its digits instead.
        if (value.exponent > 1000) return StoredAmount::Unreadable;
        std::string m = digits;
        if (value.exponent < 0) {
            // Each negative power drops one digit from the end: "1.5" is "15" with exponent -1, so
            // "1" remains and the exponent column is kept as it is.
            const std::size_t cut = std::size_t(-value.exponent);
            m = cut >= m.size() ? "0" : m.substr(0, m.size() - cut);
        } else if (m != "0") {
            m += std::string(std::size_t(value.exponent), '0');
        }
        outMantissa = trimLeadingZeros(m);
        outExponent = outMantissa == "0" ? "0" : exponent;
        return kind;
    }
    std::size_t at = 0;
    int64_t column = 0;
    // For an empty or blank exponent the search gives npos, and substr would throw on that; the
    // minimum turns it into an empty text, which then counts as a bad exponent.
    const std::string trimmed = exponent.substr(std::min(exponent.find_first_not_of(' '), exponent.size()));
    if (!parseExponent(trimmed, at, column) || trimmed.find_first_not_of(' ', at) != std::string::npos) {
        kind = StoredAmount::BadExponent;
        // Needed because "3x" fails only on its tail, after column has already been set to 3.
        column = 0;
    }
    // "12.75" with column "1" gives digits "1275" and total -2 + 1 = -1, so one digit is cut and
    // the result is "127" and "0". "1.5e+3" with "0" gives "15" and "2".
    int64_t total = value.exponent + column;
    std::string m = digits;
    if (total < 0) {
        const int64_t cut = -total;
        m = cut >= int64_t(m.size()) ? "0" : m.substr(0, m.size() - std::size_t(cut));
        total = 0;
    }
    m = trimLeadingZeros(m);
    outMantissa = m;
    // Zero gets exponent "0" whatever the total, so it has a single form.
    outExponent = m == "0" ? "0" : std::to_string(total);
    return kind;
}

}  // namespace textParse
