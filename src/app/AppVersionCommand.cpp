// tapbattle appversion TEXT: the numeric form the game keeps of a version text.
#include <iostream>

#include "app/Commands.h"
#include "app/GameApp.h"

static int runAppVersion(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << "usage: tapbattle appversion TEXT\n\n"
                     "Prints the number the game compares release versions by: the first three\n"
                     "dot-separated parts, each written with at least two digits (1.2.3 gives 10203).\n";
        return 0;
    }
    if (args.size() != 1) return tb::cli::usageError("appversion", "expects one version text");
    std::cout << GameApp::getAppVersion(args[0]) << "\n";
    return 0;
}

TB_COMMAND("appversion", "the numeric form of a version text (1.2.3 gives 10203)", runAppVersion);
