#pragma once
// The three duration texts: skill and boost timers are stored as these texts
// in the catalogue and shown with them on screen.
#include <string>

namespace ui {

// "1d 2h 3m 4s" -> 93784; tokens with another unit letter add nothing.
int getStringTimeInSecond(const std::string& text);
// 90061 -> "1d 1h 1m 1s", 3600 -> "60m 0s"; a negative value gives "".
std::string convertTimeToString(int seconds);
// 61 -> "01:01", 9 -> "00:09", 3600 -> "60:00"; a negative value gives "00:00".
std::string convertTimeToClockStringSmall(int seconds);

}  // namespace ui
