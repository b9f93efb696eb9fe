/*
 * Brings stamps, days and counts read back from storage into a range the game can work with. The
 * clock rule sits in stamp, and elapsed and settingsStamp build on it; the current time is passed
 * in, so nothing here reads a clock.
 */
#include "data/StoredValues.h"

#include "engine/UserDefault.h"

namespace stored {

int64_t stamp(int64_t value, int64_t now) {
    if (value <= 0) return 0;
    return value > now ? now : value;
}

int64_t elapsed(int64_t value, int64_t now) {
    const int64_t trusted = stamp(value, now);
    // At now 160, a stamp of 100 gives 60, while a stamp of 200 is cut to 160 and gives 0.
    return trusted == 0 ? 0 : now - trusted;
}

int64_t settingsStamp(const char* key, int64_t now) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int64_t value = settings->getInteger64ForKey(key, 0);
    const int64_t trusted = stamp(value, now);
    if (value > now && trusted > 0) settings->setInteger64ForKey(key, trusted);
    return trusted;
}

namespace {

// Checks the form only, so "2024-99-99" passes.
bool isDayText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

bool isNewDay(const std::string& stored, const std::string& today) {
    // Days of this fixed form compare as texts.
    return !isDayText(stored) || stored < today;
}

int settingsInt(const char* key, int fallback, int lo, int hi) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->hasKey(key)) return fallback;
    return clampInt(settings->getInteger64ForKey(key, fallback), lo, hi);
}

}  // namespace stored
