// tapbattle: with no subcommand (or only play flags) the desktop game starts;
// otherwise the named subcommand runs.
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"

// The command table is built from the registered commands, so a new TB_COMMAND shows up here
// without an edit.
static void printHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle [play flags]", "tapbattle COMMAND [args]"};
    help.about = "tapbattle " TB_VERSION_TEXT
                 " - an idle tap-battle role-playing game. Without a command it plays in a\n"
                 "window; 'tapbattle COMMAND --help' explains each command.\n";
    tb::cli::HelpTable commands{"Commands", {}};
    for (const auto& c : tb::cli::commands()) commands.rows.push_back({c.name, c.summary});
    help.tables.push_back(commands);
    help.tables.push_back({"Options", {{"--help", "this text"}, {"--version", "the version"}}});
    tb::cli::printHelp(help, std::cout);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && tb::cli::isHelpFlag(args[0])) {
        printHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "tapbattle " TB_VERSION_TEXT "\n";
        return 0;
    }
    std::string name = "play";
    // A first argument without a leading dash is the command and is removed, so the command sees
    // just its own arguments: "zone 5" runs zone with {"5"}. With a leading dash the arguments
    // stay whole and go to play.
    if (!args.empty() && args[0].rfind("-", 0) != 0) {
        name = args[0];
        args.erase(args.begin());
    }
    const tb::cli::Command* command = tb::cli::findCommand(name);
    // Status 2 is the one the subcommands' help texts give for bad usage.
    if (!command) {
        std::cerr << "tapbattle: unknown command '" << name << "'\nTry 'tapbattle --help'.\n";
        return 2;
    }
    return command->run(args);
}
