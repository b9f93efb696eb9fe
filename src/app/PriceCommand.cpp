// tapbattle price --base TEXT --level L [--k K]: the price of the K-th level
// above level L of a hero whose catalogue price is TEXT (no artifacts).
#include <iostream>

#include "app/Commands.h"
#include "app/EconomyToolText.h"
#include "data/HeroData.h"

namespace {

// Takes the options as flag and value pairs in whatever order, checking each value as it is read.
// A repeated option overwrites the earlier one.
int runPrice(const std::vector<std::string>& args) {
    std::string base;
    // Level 0 is a valid input, so -1 marks "not given" for the check after the loop. k has a
    // usable default and may be left out.
    int level = -1, k = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested before a value is demanded, so a lone "--help" works. Straight after another
        // option it is taken as that option's value.
        if (a == "--help" || a == "-h") {
            tb::cli::printHelp({{"tapbattle price --base TEXT --level L [--k K]"},
                                "Prints, as a JSON array of mantissa and exponent, the coins a hero's level costs,\n"
                                "without artifacts.\n",
                                {{"Options",
                                  {{"--base TEXT", "the hero's catalogue price (50, 1e3)"},
                                   {"--level L", "the level the hero has, 0 to 1000000"},
                                   {"--k K", "price the K-th level above L (default 1: the next level)"}}}},
                                "Exit status: 0 done, 2 bad usage.\n"},
                               std::cout);
            return 0;
        }
        // The value is fetched before the option's name is looked at: "--foo" at the end is told
        // it needs a value, while "--foo 3" is reported as unknown.
        if (i + 1 >= args.size()) return tb::cli::usageError("price", a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--base") {
            if (!economyTool::isAmountText(v))
                return tb::cli::usageError("price", "'" + v + "' is not an amount such as 50 or 1e3");
            base = v;
        } else if (a == "--level") {
            if (!economyTool::parseInt(v, 0, 1000000, level))
                return tb::cli::usageError("price", "'" + v + "' is not a level from 0 to 1000000");
        } else if (a == "--k") {
            if (!economyTool::parseInt(v, 1, 1000000, k))
                return tb::cli::usageError("price", "'" + v + "' is not a level count from 1 to 1000000");
        } else {
            return tb::cli::usageError("price", "unknown option " + a);
        }
    }
    if (base.empty() || level < 0) return tb::cli::usageError("price", "--base and --level are required");
    // Level 10 with k 3 asks for the price of level 13; leaving k out asks for level 11.
    std::cout << economyTool::json(HeroData::priceForLevel(base, level, k)) << "\n";
    return 0;
}

}  // namespace

TB_COMMAND("price", "price of a hero level (designer tool)", runPrice);
