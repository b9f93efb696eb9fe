// tapbattle zone Z: the hit points and coin rewards of zone Z as the battle
// computes them.
#include <iostream>

#include "app/Commands.h"
#include "app/EconomyToolText.h"
#include "data/DBZone.h"

namespace {

// Help is recognised only as the first argument. Anything else must be a single whole number
// within the range, so "zone 0" and "zone 5 6" both end in a usage error before a value is
// computed.
int runZone(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        tb::cli::printHelp({{"tapbattle zone Z"},
                            "Prints one JSON object with the hit points of a regular opponent and of the boss\n"
                            "of a zone and the coins each pays, as the game computes them:\n"
                            "  {\"zone\":Z,\"hp\":[...],\"boss_hp\":[...],\"reward\":[...],\"boss_reward\":[...]}\n"
                            "Amounts are arrays of their mantissa and exponent texts.\n",
                            {{"Arguments", {{"Z", "the zone, 1 to 1000000"}}}},
                            "Exit status: 0 done, 2 bad usage.\n"},
                           std::cout);
        return 0;
    }
    if (args.size() != 1) return tb::cli::usageError("zone", "expects exactly one zone number");
    int zone = 0;
    // The limits are passed to the parser, and zone is used only after it has succeeded.
    if (!economyTool::parseInt(args[0], 1, 1000000, zone))
        return tb::cli::usageError("zone", "'" + args[0] + "' is not a zone number from 1 to 1000000");
    using economyTool::json;
    // Index 0 with false asks for a regular opponent and index 9 with true for the boss. Both
    // arguments must change together. The object is written by hand, so its keys and their order
    // have to match the help text above.
    std::cout << "{\"zone\":" << zone << ",\"hp\":" << json(DBZone::getZoneHp(zone, 0, false))
              << ",\"boss_hp\":" << json(DBZone::getZoneHp(zone, 9, true))
              << ",\"reward\":" << json(DBZone::getZoneReward(zone, 0, false))
              << ",\"boss_reward\":" << json(DBZone::getZoneReward(zone, 9, true)) << "}\n";
    return 0;
}

}  // namespace

TB_COMMAND("zone", "hit points and coin rewards of a zone", runZone);
