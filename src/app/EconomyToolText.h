#pragma once
// Small helpers the designer tools (zone, price, dps, prestige, curve) share:
// amounts as JSON arrays of their element texts, and strict argument parsing.
#include <string>

#include "numbers/BigNumber.h"

namespace economyTool {

// ["606","0"]
std::string json(const BigNumber& value);
// A whole number in [min, max]; false for anything else ("12x", "", "1e3").
bool parseInt(const std::string& text, int min, int max, int& out);
// An amount in text form: digits, optionally "e" and digits ("50", "1e3").
bool isAmountText(const std::string& text);

}  // namespace economyTool
