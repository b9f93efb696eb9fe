// tapbattle appversion TEXT: the numeric form the game keeps of a version text.
#include <iostream>

#include "app/Commands.h"
#include "game/GameApp.h"

namespace {

// A version text begins with a digit ("1.2.3", "2", "1.2-beta"); anything
// else ("foo", "", "v1.2") would silently read as 0 and hide a typo.
bool looksLikeVersion(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

int runAppVersion(const std::vector<std::string>& args) {
    if (args.size() == 1 && tb::cli::isHelpFlag(args[0])) {
        tb::cli::printHelp({{"tapbattle appversion TEXT"},
                            "Prints the number the game compares release versions by: the first three\n"
                            "dot-separated parts, each written with at least two digits.\n",
                            {{"Arguments", {{"TEXT", "a version text that begins with a digit (1.2.3 gives 10203)"}}}},
                            "Exit status: 0 done, 2 bad usage or a text that is no version.\n"},
                           std::cout);
        return 0;
    }
    if (args.size() != 1) return tb::cli::usageError("appversion", "expects one version text");
    if (!looksLikeVersion(args[0]))
        return tb::cli::usageError("appversion", "'" + args[0] + "' is not a version text (like 1.2.3)");
    std::cout << GameApp::getAppVersion(args[0]) << "\n";
    return 0;
}

}  // namespace

TB_COMMAND("appversion", "the numeric form of a version text (1.2.3 gives 10203)", runAppVersion);
