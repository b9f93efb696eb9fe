/*
 * Turns stored stamps, dates and numbers into values the caller can calculate with. The stamp
 * functions compare a value with a clock reading passed in by the caller, and the two that read
 * settings also write a corrected stamp back. The date functions convert between calendar dates
 * and day counts by integer arithmetic alone. settingsInt classifies an entry through
 * settingsInteger, then clamps it and reports a change, with a process-wide set of keys to keep
 * each report from repeating.
 */
#include "data/StoredValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>

#include "data/TextParse.h"
#include "engine/UserDefault.h"

namespace stored {

int64_t stamp(int64_t value, int64_t now) {
    if (value <= 0) return 0;
    return value > now ? now : value;
}

int64_t elapsed(int64_t value, int64_t now) {
    // Passing through stamp first keeps the difference from going negative: with now at 100, a
    // value of 130 becomes 100 and gives 0, while 40 gives 60.
    const int64_t trusted = stamp(value, now);
    return trusted == 0 ? 0 : now - trusted;
}

int64_t settingsStamp(const char* key, int64_t now) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int64_t value = settings->getInteger64ForKey(key, 0);
    const int64_t trusted = stamp(value, now);
    // Writes only when the stamp was ahead and the clock reads above zero, so a clock at or before
    // the epoch does not overwrite the stored stamp.
    if (value > now && trusted > 0) settings->setInteger64ForKey(key, trusted);
    return trusted;
}

int64_t forwardStamp(int64_t stored, int64_t now) {
    return stored > now && stored - now <= kMaxAheadSeconds ? stored : now;
}

int64_t settingsForwardStamp(const char* key, int64_t now) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int64_t value = settings->getInteger64ForKey(key, 0);
    if (value <= 0) return 0;
    // A stamp up to two days ahead is returned unclamped and nothing is written, unlike in
    // settingsStamp, so the lead is still there at the next read.
    if (value - now <= kMaxAheadSeconds) return value;
    std::fprintf(stderr,
                 "tapbattle: the setting %s holds %lld, more than two days ahead of the clock (%lld); it is damaged "
                 "and now counts from the clock\n",
                 key, (long long)value, (long long)now);
    settings->setInteger64ForKey(key, now);
    return now;
}

// Howard Hinnant's days-from-civil algorithm: eras of 400 years (146097 days).
int64_t daysFromCivil(int64_t year, int month, int day) {
    // The year is counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    year -= month <= 2;
    // Division truncates toward zero, so 399 is taken off negative years to round the era down and
    // keep yoe within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2024-03-07: era 5, yoe 24, doy 6 and doe 8772, so 730485 + 8772 - 719468 = 19789.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Takes out the leap days counted so far, so that dividing by 365 gives the year of the era
    // even on the last day of a leap year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index with March as 0, so 10 and 11 are January and February, which the last line
    // moves into the next calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

int64_t localOffset(int64_t now, int64_t latestTimeT) {
    // 28 Gregorian years without a skipped leap day: 1461 whole weeks.
    constexpr int64_t kCycle = 10227 * int64_t(86400);
    // The extra cycle makes the result land below latestTimeT: one second past the limit moves
    // back by exactly one cycle.
    if (now > latestTimeT) now -= ((now - latestTimeT) / kCycle + 1) * kCycle;
    const std::time_t at = static_cast<std::time_t>(now);
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

int64_t localOffset(int64_t now) {
    // The comparison is made unsigned at full width, so the limit fits int64_t whatever the size
    // of time_t.
    return localOffset(now, int64_t(std::min<std::uintmax_t>(std::numeric_limits<std::time_t>::max(), INT64_MAX)));
}

namespace {

bool isDayText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

bool dayNumber(const std::string& text, int64_t& days) {
    // The form check comes first because std::stoi throws on text without digits; days stays
    // untouched on each false return.
    if (!isDayText(text)) return false;
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    days = daysFromCivil(year, month, day);
    return true;
}

bool isNewDay(const std::string& stored, const std::string& today) {
    // Days of this fixed form compare as texts.
    return !isDayText(stored) || stored < today;
}

Integer settingsInteger(const char* key, int64_t& value) {
    engine::UserDefault::Entry entry;
    if (!engine::UserDefault::getInstance()->getEntry(key, entry)) return Integer::Missing;
    using Type = engine::UserDefault::Type;
    switch (entry.type) {
        case Type::Integer:
            value = entry.integer;
            return Integer::Sound;
        case Type::Float:
            // Both the fraction test and the size limit must hold before the cast: 9.2e18 lies
            // just under the int64_t maximum, and converting a larger float would be undefined.
            if (std::isfinite(entry.number) && std::trunc(entry.number) == entry.number &&
                std::fabs(entry.number) < 9.2e18) {
                value = int64_t(entry.number);
                return Integer::Sound;
            }
            return Integer::Damaged;
        case Type::Text:
            return textParse::toInt64(entry.text, value) ? Integer::Sound : Integer::Damaged;
        case Type::Boolean:
            return Integer::Damaged;
    }
    return Integer::Damaged;
}

namespace {

// Keys already reported by settingsInt, created at first use and emptied by forgetReports.
std::set<std::string>& saidKeys() {
    static std::set<std::string> keys;
    return keys;
}

}  // namespace

int settingsInt(const char* key, int fallback, int lo, int hi) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    int64_t value = 0;
    const Integer read = settingsInteger(key, value);
    if (read == Integer::Missing) return fallback;
    // The fallback is returned as given, not clamped. With bounds 0 to 10, a stored 25 reads as
    // 10; the setting itself is left unchanged.
    const int sound = read == Integer::Damaged ? fallback : clampInt(value, lo, hi);
    // The key is inserted only once the value is known to have changed, so a sound read does not
    // use up its one report.
    if ((read == Integer::Damaged || sound != value) && saidKeys().insert(key).second)
        std::fprintf(stderr, "tapbattle: the setting %s holds \"%s\", %s; it reads as %d\n", key,
                     settings->getStringForKey(key).c_str(),
                     read == Integer::Damaged ? "which is not a whole number"
                                              : ("outside " + std::to_string(lo) + " to " + std::to_string(hi)).c_str(),
                     sound);
    return sound;
}

void forgetReports() { saidKeys().clear(); }

}  // namespace stored
