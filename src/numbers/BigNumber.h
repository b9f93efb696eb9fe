#pragma once
// An amount of the game: coins, damage, hit points, prices, rewards.
//
// An ordered list of one or two decimal digit texts, [mantissa] or
// [mantissa, exponent]; the value is mantissa x 10^exponent and is never
// negative. [15] and [15, "0"] are both 15, [15, "3"] is 15000. The exponent
// may carry leading zeros ("000001"); it then still reads as its number.
// Its text form is mantissa "e" exponent ("15e3"); in the database it is two
// text columns, the mantissa and the "_exp" column.
//
// Values are plain data: build them with ClickerCalculation::getNewVector and
// compute with ClickerCalculation, whose every operation returns a new value.
#include <string>
#include <vector>

using BigNumber = std::vector<std::string>;
