#pragma once
// What remote configuration decides: the ad search order and the analytics
// service. Remote values come from outside, so every text gives a usable
// answer: an order that is not a plain comma-separated list of integers is
// replaced by the default one.
#include <string>
#include <vector>

class TagManager {
public:
    static constexpr const char* DefaultAdsSearchOrder = "201,202,203,204,205,206";

    static std::vector<int> getDefaultAdsSearchOrder();
    // The remote "adSearchOrder", or the default order when it is unset or unusable.
    static std::vector<int> getAdSearchOrder();
    // The remote "AnalyticsService": 0 both services, 1 Firebase only,
    // 2 Google only, anything else none; unset or not an integer gives 0.
    static int getAnalyticsService();

    // The codes of a comma-separated list; empty when any piece is not an integer.
    static std::vector<int> parseSearchOrder(const std::string& text);
    // A whole decimal integer (sign allowed, spaces around it ignored) into
    // value; false for anything else or a number beyond int.
    static bool parseInteger(const std::string& text, int& value);
};
