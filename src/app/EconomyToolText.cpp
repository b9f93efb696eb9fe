/*
 * Turns amounts into JSON text and checks numbers and amounts typed as arguments, so the tools
 * that call it refuse bad input alike.
 */
#include "app/EconomyToolText.h"

#include "data/TextParse.h"

namespace economyTool {

std::string json(const BigNumber& value) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ",\"" : "\"") + value[i] + "\"";
    return out + "]";
}

bool parseInt(const std::string& text, int min, int max, int& out) {
    int value = 0;
    // Spaces are refused before toInt is asked, and out keeps its old value on failure.
    if (text.empty() || text.find(' ') != std::string::npos || !textParse::toInt(text, value)) return false;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

bool isAmountText(const std::string& text) {
    const auto parts = textParse::split(text, "e");
    if (parts.size() > 2) return false;
    for (const auto& part : parts)
        if (!textParse::isDigits(part)) return false;
    return true;
}

}  // namespace economyTool
