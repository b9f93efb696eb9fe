/*
 * Turns remote text into settings the game can use. Both getters fetch their text through
 * VorxFirebaseManager and parse it with readInteger(), which tells text that is no integer from a
 * number that is too large. Only the analytics choice needs that difference; the search order
 * treats both as unusable.
 */
#include "platform/TagManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "data/TextParse.h"
#include "platform/VorxFirebaseManager.h"

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

namespace {

enum class Integer { None, InRange, TooLong };

// A whole decimal integer (sign allowed, spaces around it ignored).
Integer readInteger(const std::string& text, int& value) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    size_t digits = begin;
    if (digits < end && (text[digits] == '-' || text[digits] == '+')) ++digits;
    // Catches empty text, blanks only, and a sign with no digits after it.
    if (digits == end) return Integer::None;
    for (size_t i = digits; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return Integer::None;
    // Eighteen digits fit in a long long, so strtoll cannot overflow below. Leading zeros count
    // towards the limit.
    if (end - digits > 18) return Integer::TooLong;
    const long long n = std::strtoll(text.substr(begin, end - begin).c_str(), nullptr, 10);
    // 2147483648, for example, passes the digit check but is beyond a 32-bit int.
    if (n < INT_MIN || n > INT_MAX) return Integer::TooLong;
    value = int(n);
    return Integer::InRange;
}

}  // namespace

bool TagManager::parseInteger(const std::string& text, int& value) {
    return readInteger(text, value) == Integer::InRange;
}

std::vector<int> TagManager::parseSearchOrder(const std::string& text) {
    std::vector<int> codes;
    for (const std::string& piece : textParse::split(text, ",")) {
        int code = 0;
        // One bad piece discards the whole list: "201,x,203" gives an empty result, not 201 and
        // 203, and getAdSearchOrder() then uses the default order.
        if (!parseInteger(piece, code)) return {};
        codes.push_back(code);
    }
    return codes;
}

std::vector<int> TagManager::getDefaultAdsSearchOrder() { return parseSearchOrder(DefaultAdsSearchOrder); }

std::vector<int> TagManager::getAdSearchOrder() {
    const std::string value = VorxFirebaseManager::sharedManager()->getRemoteConfigValue("adSearchOrder");
    if (value.empty()) return getDefaultAdsSearchOrder();
    std::vector<int> codes = parseSearchOrder(value);
    return codes.empty() ? getDefaultAdsSearchOrder() : codes;
}

int TagManager::getAnalyticsService() {
    const std::string value = VorxFirebaseManager::sharedManager()->getRemoteConfigValue("AnalyticsService");
    int service = 0;
    switch (readInteger(value, service)) {
        case Integer::InRange:
            return service;
        case Integer::TooLong:
            // A huge number is still a number, so it must not fall through to 0, which would turn
            // both services on.
            return -1;  // some other service: none
        case Integer::None:
            break;
    }
    return 0;
}
