#include "data/StoredValues.h"

#include "engine/UserDefault.h"

namespace stored {

int64_t stamp(int64_t value, int64_t now) {
    if (value <= 0) return 0;
    return value > now ? now : value;
}

int64_t elapsed(int64_t value, int64_t now) {
    const int64_t trusted = stamp(value, now);
    return trusted == 0 ? 0 : now - trusted;
}

int64_t settingsStamp(const char* key, int64_t now) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int64_t value = settings->getInteger64ForKey(key, 0);
    const int64_t trusted = stamp(value, now);
    if (value > now && trusted > 0) settings->setInteger64ForKey(key, trusted);
    return trusted;
}

int settingsInt(const char* key, int fallback, int lo, int hi) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->hasKey(key)) return fallback;
    return clampInt(settings->getInteger64ForKey(key, fallback), lo, hi);
}

}  // namespace stored
