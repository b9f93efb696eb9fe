// tapbattle dps --base TEXT --level L [--tapping]: a hero's contribution at
// level L for a catalogue DPS of TEXT.
#include <iostream>

#include "app/Commands.h"
#include "app/EconomyToolText.h"
#include "data/HeroData.h"
#include "data/TextParse.h"

namespace {

// Reads the options, checks them as they come and prints one line from
// HeroData::contributionAtLevel. The first bad option ends the run, while a help flag before it
// prints the help and returns 0.
int runDps(const std::vector<std::string>& args) {
    std::string base;
    // -1 marks a missing --level, since 0 is a level one may ask for.
    int level = -1;
    bool tapping = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            tb::cli::printHelp({{"tapbattle dps --base TEXT --level L [--tapping]"},
                                "Prints, as a JSON array of mantissa and exponent, the damage a hero contributes\n"
                                "at a level.\n",
                                {{"Options",
                                  {{"--base TEXT", "the hero's catalogue DPS (5, 2e3)"},
                                   {"--level L", "the hero's level, 0 to 1000000"},
                                   {"--tapping", "the tapping hero's tap damage instead (exactly L up to level 10)"}}}},
                                "Exit status: 0 done, 2 bad usage.\n"},
                               std::cout);
            return 0;
        }
        // Handled before the value check below because this flag takes none.
        if (a == "--tapping") {
            tapping = true;
            continue;
        }
        if (i + 1 >= args.size()) return tb::cli::usageError("dps", a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--base") {
            // Checked here so that the split after the loop yields digits and at most one
            // exponent.
            if (!economyTool::isAmountText(v))
                return tb::cli::usageError("dps", "'" + v + "' is not an amount such as 5 or 2e3");
            base = v;
        } else if (a == "--level") {
            if (!economyTool::parseInt(v, 0, 1000000, level))
                return tb::cli::usageError("dps", "'" + v + "' is not a level from 0 to 1000000");
        } else {
            return tb::cli::usageError("dps", "unknown option " + a);
        }
    }
    // Both are tested only now, because the options may come in any order.
    if (base.empty() || level < 0) return tb::cli::usageError("dps", "--base and --level are required");
    // 2e3 becomes 2 and 3; a plain 5 has no second part and gets exponent 0, so both forms reach
    // the same call.
    const auto parts = textParse::split(base, "e");
    std::cout << economyTool::json(
                     HeroData::contributionAtLevel(parts[0], parts.size() > 1 ? parts[1] : "0", tapping, level))
              << "\n";
    return 0;
}

}  // namespace

TB_COMMAND("dps", "a hero's contribution at a level (designer tool)", runDps);
