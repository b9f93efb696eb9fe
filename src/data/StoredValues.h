#pragma once
// Values read back from a save are checked on their way in: the device clock
// can be set back after a stamp was written, and a damaged or edited file can
// hold any number. Every stored wall-clock stamp goes through `stored::stamp`
// (or `settingsStamp`), every stored id, level and counter through
// `stored::clampInt`, and every increment of a stored count through
// `stored::add`, so nothing wraps past the int range and no loop runs for
// billions of steps.
#include <cstdint>
#include <string>

namespace stored {

// ---------------------------------------------------------------- stamps
// Wall-clock seconds since the Unix epoch, 64 bits end to end.

// A stored stamp as it can be trusted at `now`:
//  - 0 or less: never set (0), as every stamp of the game means by 0;
//  - later than `now` (the clock went back after it was written): `now`. No
//    time has passed since then that we can prove, so a boost or skill lasts
//    at most its duration from here and a refill or offline total counts
//    nothing;
//  - any time in the past, however far: as stored (callers cap long absences).
int64_t stamp(int64_t value, int64_t now);

// Seconds from a stamp to `now`; 0 for a stamp of 0 or one in the future.
int64_t elapsed(int64_t value, int64_t now);

// The settings stamp under `key` trusted at `now` (0 when absent). A stamp in
// the future is written back as `now`, so the next read counts from here and
// a boost does not come back at every start while the clock stays behind.
int64_t settingsStamp(const char* key, int64_t now);

// How far ahead of the clock a stored day or play time may be and still be
// believed: a clock set back by hand, or a time zone crossed, is a day or two.
// Further ahead, the value is damaged: reported and replaced by now.
inline constexpr int64_t kMaxAheadSeconds = 2 * 86400;
inline constexpr int64_t kMaxAheadDays = 2;

// A stamp that never moves back ("LastTimePlay"): the value to store at
// `now`. While the clock is behind the stored stamp (by no more than
// kMaxAheadSeconds) the stored one stays, so setting the clock back and then
// forward again pays no time twice; otherwise now.
int64_t forwardStamp(int64_t stored, int64_t now);
// Reads such a settings stamp at `now` (0 when absent). One more than
// kMaxAheadSeconds ahead is damaged: said once, replaced by now and written.
// A stamp still ahead is returned as it is: stored::elapsed gives 0 for it.
int64_t settingsForwardStamp(const char* key, int64_t now);

// ---------------------------------------------------------------- days

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (any 64-bit count of days, no C library involved).
int64_t daysFromCivil(int64_t year, int month, int day);
void civilFromDays(int64_t days, int64_t& year, int& month, int& day);
// The day number of a day text ("2024-03-07"); false when it is not one.
bool dayNumber(const std::string& text, int64_t& days);

// The local time's offset from UTC, in seconds, at `now`. The C library
// answers for instants its time_t can hold (`latestTimeT`); a later instant
// is moved back by whole 28-year cycles, which repeat the calendar's weekdays
// and leap years, so the rules of daylight saving time still fall on the
// right days where time_t has 32 bits (the browser's toolchain).
int64_t localOffset(int64_t now, int64_t latestTimeT);
int64_t localOffset(int64_t now);

// A day stamp ("2024-03-07", as GameApp::getCurrentDate gives it): true when
// `stored` is an earlier day than `today`, or absent or damaged. A day ahead
// of today (the clock went back) counts as today: no new day. Either way the
// caller writes today back when the two differ, so the next day is a new one.
bool isNewDay(const std::string& stored, const std::string& today);

// ---------------------------------------------------------------- ids, levels and counters

// Bounds of what honest play can reach, with room for the arithmetic done on
// them (zone + 1, level + 100, sums of levels).
inline constexpr int kMaxZoneId = 100'000'000;
inline constexpr int kMaxLevel = 1'000'000;
inline constexpr int kMaxCount = 1'000'000'000;

// `value` brought into [lo, hi].
constexpr int clampInt(int64_t value, int lo, int hi) {
    return value < lo ? lo : value > hi ? hi : static_cast<int>(value);
}

// `value + by` brought into [lo, hi]; never wraps.
constexpr int add(int value, int64_t by, int hi, int lo = 0) {
    return clampInt(static_cast<int64_t>(value) + by, lo, hi);
}

// The settings integer under `key` brought into [lo, hi]; `fallback` when
// absent or not a whole number. A value that had to be changed is said once
// a run on stderr.
int settingsInt(const char* key, int fallback, int lo, int hi);
// Forgets which settings were said (a new process says them again).
void forgetReports();

// How a stored integer read: absent, a whole number (an integer, or a text or
// float that holds one exactly), or something else (a boolean, a word, a
// fraction), which no write of the game leaves.
enum class Integer { Missing, Sound, Damaged };
Integer settingsInteger(const char* key, int64_t& value);

}  // namespace stored
