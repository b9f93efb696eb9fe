// tapbattle: with no subcommand (or only play flags) the desktop game starts;
// otherwise the named subcommand runs.
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// What a command printed must have reached its reader: output lost to a full
// disk or a closed pipe is a failure, whatever the command itself said.
static int checkedOutput(int status) {
    std::cout.flush();
    const bool streamFailed = !std::cout;
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!streamFailed && !flushFailed) return status;
    const int why = errno;
    std::cerr << "tapbattle: the output could not be written to stdout"
              << (why != 0 ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
    return status == 0 ? 1 : status;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && tb::cli::isHelpFlag(args[0])) {
        printHelp();
        return checkedOutput(0);
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "tapbattle " TB_VERSION_TEXT "\n";
        return checkedOutput(0);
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
    return checkedOutput(command->run(args));
}
