// `tapbattle script FILE`: plays the game headless from a script of taps,
// time and checks (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "engine/ScriptDriver.h"
#include "engine/ScriptHooks.h"

// Builds the command table from two sources: the fixed rows written here and the usages that
// ScriptHooks hands over at run time. A command added through a hook needs no row in this
// function.
static void printScriptHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle script FILE [--data-dir DIR] [--seed N] [--window WxH] [--start-time EPOCH]"};
    help.about =
        "Plays the game without a window on fixed 1/60 s frames, one command a line\n"
        "(# starts a comment line). Coordinates are the game's own: origin at the\n"
        "bottom-left of the window, y up, one unit one pixel of the window. A script\n"
        "that passes ends with one line on stderr: commands run, checks passed, game time.\n";
    tb::cli::HelpTable commands{"Commands", {}};
    commands.rows = {
        {"advance SECONDS", "run frames for that long (the wall clock moves with them)"},
        {"wall +SECONDS | -SECONDS", "move the wall clock without frames"},
        {"wall EPOCH", "set the wall clock (seconds since 1970)"},
        {"background SECONDS", "leave the game for that long, then come back"},
        {"restart", "kill the game (as a crash would) and launch it again"},
        {"quit", "stop here"},
        {"tap X Y", "touch and release at a point"},
        {"drag X1 Y1 X2 Y2 SECONDS", "touch, move over that time, release"},
        {"tap-node NAME",
         "tap the centre of the topmost visible node of that name (ROW/NAME: the one\n"
         "inside the visible node named ROW)"},
        {"tap-text TEXT", "tap the visible button whose label shows TEXT"},
        {"dump", "print the state as one JSON line"},
        {"expect PATH VALUE",
         "fail unless the dumped value at PATH equals VALUE\n"
         "(PATH: a.b[2].c, or find(NAME).field to search the scene)"},
        {"repeat N ... end", "run the lines between N times (0 to 1000000; blocks nest)"},
    };
    for (const auto& [name, usage] : engine::ScriptHooks::commandUsages()) {
        // A hook's usage reads "ARGS: what it does" (or "NAME ARGS  what it does").
        const size_t colon = usage.find(": "), gap = usage.find("  ");
        // With "KEY INTEGER: store an integer setting" under the name "setting", the colon is at
        // index 11, so the row becomes "setting KEY INTEGER" with the text from index 13 on. The
        // limit of 30 keeps a colon deep inside a sentence from being taken for the separator. In
        // the form with two spaces the usage already starts with the name, so the name is not put
        // in front again; a usage with neither mark is shown whole beside its name.
        if (colon != std::string::npos && colon < 30)
            commands.rows.push_back({name + " " + usage.substr(0, colon), usage.substr(colon + 2)});
        else if (gap != std::string::npos)
            commands.rows.push_back({usage.substr(0, gap), usage.substr(usage.find_first_not_of(' ', gap))});
        else commands.rows.push_back({name, usage});
    }
    // This stores a copy of the table, so rows added to commands after this point would not be
    // printed.
    help.tables.push_back(commands);
    help.tables.push_back({"Options",
                           {{"--data-dir DIR",
                             "play the saved game in DIR (made when missing); without it a\n"
                             "fresh game in a throwaway folder, removed at the end: a\n"
                             "player's own save is played only when named here"},
                            {"--seed N", "seed of the random numbers (default 1)"},
                            {"--window WxH", "the window size, each side 64 to 8192 (default 720x1280)"},
                            {"--start-time EPOCH", "the wall clock at the start (default: now)"}}});
    help.notes =
        "Exit status: 0 the script ran through, 1 a check failed or the game crashed,\n"
        "2 a bad script or bad arguments.\n";
    tb::cli::printHelp(help, std::cout);
}

// Turns the arguments into ScriptOptions and stops at the first bad one, before the game is
// started. Help is answered when the loop reaches it, so a bad argument in front of it wins.
static int runScriptCommand(const std::vector<std::string>& args) {
    engine::ScriptOptions opt;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it a
        // second time as a file name. At the end of the list it returns false and leaves out as it
        // was. The value may itself begin with a dash: `--data-dir --seed` names a folder
        // "--seed".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (tb::cli::isHelpFlag(a)) {
            printScriptHelp();
            return 0;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return tb::cli::usageError("script", "--data-dir needs a folder");
            opt.dataDir = v;
        } else if (a == "--seed") {
            unsigned long long n;
            // The limit is the largest uint32_t, so the cast below loses nothing.
            if (!value(v) || !parseUnsigned(v, 0xffffffffULL, n))
                return tb::cli::usageError("script", "--seed needs a whole number from 0 to 4294967295");
            opt.seed = uint32_t(n);
            // Lets a seed that was asked for be told from the default, even when both have the
            // same value.
            opt.seedGiven = true;
        } else if (a == "--window") {
            if (!value(v) || !parseWindowSize(v, opt.width, opt.height))
                return tb::cli::usageError("script", windowSizeError());
        } else if (a == "--start-time") {
            unsigned long long n;
            // 0 would silently mean "now", the default.
            if (!value(v) || !parseUnsigned(v, 1ULL << 40, n) || n == 0)
                return tb::cli::usageError("script", "--start-time needs seconds since 1970, from 1 on");
            // The bound of 2^40 lies well below 2^53, up to which a double holds whole numbers
            // exactly, so the time is not rounded.
            opt.startTime = double(n);
        } else if (!a.empty() && a[0] == '-') {
            // A lone "-" ends up here too: unlike the save command, this one does not read its
            // file from standard input.
            return tb::cli::usageError("script", "unknown option '" + a + "'");
        } else if (opt.file.empty()) {
            opt.file = a;
        } else {
            return tb::cli::usageError("script", "only one script file, please ('" + a + "' is extra)");
        }
    }
    // An empty file name counts as none, since the loop uses opt.file itself to tell whether a
    // script was named.
    if (opt.file.empty()) return tb::cli::usageError("script", "no script file given");
    // The result of runScript becomes the exit status of the command.
    return engine::runScript(opt);
}

TB_COMMAND("script", "play the game headless from a script of taps, time and checks", runScriptCommand);
