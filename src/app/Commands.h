#pragma once
// The command line of the tapbattle executable. Every subcommand lives in its
// own file and registers itself with TB_COMMAND; main() only dispatches.
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace tb::cli {

// Arguments after the subcommand name. Returns the process exit status:
// 0 success, 1 a failed run (a failed script check), 2 bad usage.
using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* summary;  // one line for `tapbattle --help`
    CommandFn run;
};

void registerCommand(const Command& command);
const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);

// Prints "tapbattle NAME: MESSAGE" and the hint to use --help on stderr; returns 2.
int usageError(const std::string& command, const std::string& message);

// One layout for every --help: the usage lines, a few lines on what the
// command does, then tables whose left column (a flag or an argument with the
// names of its values) is aligned across the whole text, then closing notes.
struct HelpTable {
    std::string title;  // "Options", "Operations", ...
    // Left: "--window WxH"; right: the explanation ("\n" starts a continuation line).
    std::vector<std::pair<std::string, std::string>> rows;
};

struct Help {
    std::vector<std::string> usage;  // "tapbattle calc OP A [B]"
    std::string about;               // lines of text, each ending with "\n"
    std::vector<HelpTable> tables;
    std::string notes;  // after the tables, lines ending with "\n"
};

void printHelp(const Help& help, std::ostream& out);
// True when an argument asks for the help text.
bool isHelpFlag(const std::string& arg);

struct Registrar {
    Registrar(const char* name, const char* summary, CommandFn run) { registerCommand({name, summary, run}); }
};

}  // namespace tb::cli

#define TB_COMMAND_CAT2(a, b) a##b
#define TB_COMMAND_CAT(a, b) TB_COMMAND_CAT2(a, b)
// TB_COMMAND("calc", "big-number arithmetic on the game's own classes", runCalc);
#define TB_COMMAND(name, summary, fn) \
    static ::tb::cli::Registrar TB_COMMAND_CAT(tbCommand_, __LINE__)(name, summary, fn)
