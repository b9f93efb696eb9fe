/*
 * Converts between seconds and two kinds of text, unit tokens and a minute clock. What
 * convertTimeToString writes for zero or more seconds, getStringTimeInSecond reads back to the
 * same number. Sums are kept in long long and limited to int at the end.
 */
#include "ui/DurationText.h"

#include <climits>
#include <cstdlib>

#include "data/TextParse.h"

namespace ui {

int getStringTimeInSecond(const std::string& text) {
    long long total = 0;
    for (const std::string& token : textParse::split(text, " ")) {
        if (token.size() < 2) continue;
        const std::string number = token.substr(0, token.size() - 1);
        // Nine digits times 86400 stays far within long long, so the product below cannot
        // overflow.
        if (!textParse::isDigits(number) || number.size() > 9) continue;
        long long unit = 0;
        switch (token.back()) {
            case 'd':
                unit = 86400;
                break;
            case 'h':
                unit = 3600;
                break;
            case 'm':
                unit = 60;
                break;
            case 's':
                unit = 1;
                break;
            default:
                continue;
        }
        total += std::atoll(number.c_str()) * unit;
        if (total > INT_MAX) return INT_MAX;
    }
    return int(total);
}

std::string convertTimeToString(int seconds) {
    std::string text;
    auto append = [&text](long long value, char unit) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
        text += unit;
    };
    long long rest = seconds;
    // The comparisons are strict, so an exact unit stays in the smaller one: 86400 gives "24h 0s"
    // and 60 gives "60s", while 93600 gives "1d 2h 0s".
    if (rest > 86400) {
        append(rest / 86400, 'd');
        rest %= 86400;
    }
    if (rest > 3600) {
        append(rest / 3600, 'h');
        rest %= 3600;
    }
    if (rest > 60) {
        append(rest / 60, 'm');
        rest %= 60;
    } else if (rest < 0) {
        return text;
    }
    append(rest, 's');
    return text;
}

std::string convertTimeToClockStringSmall(int seconds) {
    std::string text;
    long long rest = seconds;
    // Exactly 60 still takes this branch and gives "00:60".
    if (rest < 61) {
        text = "00:";
        if (rest < 0) return text + "00";
    } else {
        const long long minutes = rest / 60;
        // Tested before the remainder is taken, while rest still holds the full time: 125 gives
        // "02:05".
        if (rest < 600) text += "0";
        text += std::to_string(minutes) + ":";
        rest %= 60;
    }
    if (rest < 10) text += "0";
    text += std::to_string(rest);
    return text;
}

}  // namespace ui
