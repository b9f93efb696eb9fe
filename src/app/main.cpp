// tapbattle: with no subcommand (or only play flags) the desktop game starts;
// otherwise the named subcommand runs.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"

static void printHelp() {
    std::cout << "tapbattle " TB_VERSION_TEXT
                 " - an idle tap-battle role-playing game\n\n"
                 "usage: tapbattle [play flags]        play in a window\n"
                 "       tapbattle COMMAND [args]      run a command (COMMAND --help for its flags)\n\n"
                 "commands:\n";
    for (const auto& c : tb::cli::commands()) {
        std::string name = c.name;
        name.resize(std::max<size_t>(name.size() + 1, 12), ' ');
        std::cout << "  " << name << c.summary << "\n";
    }
    std::cout << "\n  --help       this text\n  --version    the version\n";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        printHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "tapbattle " TB_VERSION_TEXT "\n";
        return 0;
    }
    std::string name = "play";
    if (!args.empty() && args[0].rfind("-", 0) != 0) {
        name = args[0];
        args.erase(args.begin());
    }
    const tb::cli::Command* command = tb::cli::findCommand(name);
    if (!command) {
        std::cerr << "tapbattle: unknown command '" << name << "'\nTry 'tapbattle --help'.\n";
        return 2;
    }
    return command->run(args);
}
