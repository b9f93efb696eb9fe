// tapbattle prestige Z: the prestige points a reset at zone Z gives, without
// artifacts.
#include <iostream>

#include "app/Commands.h"
#include "app/EconomyToolText.h"
#include "data/DBZone.h"
#include "numbers/ClickerCalculation.h"

namespace {

// Help is recognised only as the first argument, but ahead of the count check, so "--help 5" still
// prints it while "5 --help" is a usage error.
int runPrestige(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        tb::cli::printHelp({{"tapbattle prestige Z"},
                            "Prints the prestige points a reset gives without artifacts, as a plain number.\n",
                            {{"Arguments", {{"Z", "the zone of the reset, 1 to 1000000 (0 points up to zone 50)"}}}},
                            "Exit status: 0 done, 2 bad usage.\n"},
                           std::cout);
        return 0;
    }
    if (args.size() != 1) return tb::cli::usageError("prestige", "expects exactly one zone number");
    int zone = 0;
    // The bounds are part of the parse, so the points are computed only for zones 1 to 1000000; 0
    // and 1000001 both end in the usage error.
    if (!economyTool::parseInt(args[0], 1, 1000000, zone))
        return tb::cli::usageError("prestige", "'" + args[0] + "' is not a zone number from 1 to 1000000");
    std::cout << ClickerCalculation::getStringValueForData(DBZone::getPrestigeBasePoints(zone)) << "\n";
    return 0;
}

}  // namespace

TB_COMMAND("prestige", "prestige points of a reset at a zone (designer tool)", runPrestige);
