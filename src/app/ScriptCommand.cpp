// `tapbattle script FILE`: plays the game headless from a script of taps,
// time and checks (see --help).
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/ScriptDriver.h"
#include "engine/ScriptHooks.h"

static void printScriptHelp() {
    std::cout << "usage: tapbattle script FILE [--data-dir DIR] [--seed N] [--window WxH] [--start-time EPOCH]\n\n"
                 "Plays the game without a window on fixed 1/60 s frames, one command a line\n"
                 "(# starts a comment line). Coordinates are the game's own: origin at the\n"
                 "bottom-left of the window, y up, one unit one pixel of the window.\n\n"
                 "  advance SECONDS          run frames for that long (the wall clock moves with them)\n"
                 "  wall +SECONDS | -SECONDS move the wall clock without frames\n"
                 "  wall EPOCH               set the wall clock (seconds since 1970)\n"
                 "  background SECONDS       leave the game for that long, then come back\n"
                 "  restart                  kill the game (as a crash would) and launch it again\n"
                 "  quit                     stop here\n"
                 "  tap X Y                  touch and release at a point\n"
                 "  drag X1 Y1 X2 Y2 SECONDS touch, move over that time, release\n"
                 "  tap-node NAME            tap the centre of the topmost visible node of that name\n"
                 "                           (ROW/NAME: the one inside the visible node named ROW)\n"
                 "  tap-text TEXT            tap the visible button whose label shows TEXT\n"
                 "  dump                     print the state as one JSON line\n"
                 "  expect PATH VALUE        fail unless the dumped value at PATH equals VALUE\n"
                 "                           (PATH: a.b[2].c, or find(NAME).field to search the scene)\n";
    for (const auto& [name, usage] : engine::ScriptHooks::commandUsages()) {
        std::string left = "  " + name;
        std::cout << left << std::string(left.size() < 27 ? 27 - left.size() : 1, ' ') << usage << "\n";
    }
    std::cout << "\nOptions:\n"
                 "  --data-dir DIR     where the game keeps its files (default: the player's data folder)\n"
                 "  --seed N           seed of the random numbers (default 1)\n"
                 "  --window WxH       the window size (default 720x1280)\n"
                 "  --start-time EPOCH the wall clock at the start (default: now)\n\n"
                 "Exit status: 0 the script ran through, 1 a check failed or the game crashed,\n"
                 "2 a bad script or bad arguments.\n";
}

static bool parseUnsigned(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return out <= max;
}

static int runScriptCommand(const std::vector<std::string>& args) {
    engine::ScriptOptions opt;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            printScriptHelp();
            return 0;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return tb::cli::usageError("script", "--data-dir needs a folder");
            opt.dataDir = v;
        } else if (a == "--seed") {
            unsigned long long n;
            if (!value(v) || !parseUnsigned(v, 0xffffffffULL, n))
                return tb::cli::usageError("script", "--seed needs a whole number from 0 to 4294967295");
            opt.seed = uint32_t(n);
            opt.seedGiven = true;
        } else if (a == "--window") {
            size_t x = std::string::npos;
            unsigned long long w = 0, h = 0;
            if (!value(v) || (x = v.find('x')) == std::string::npos || !parseUnsigned(v.substr(0, x), 16384, w) ||
                !parseUnsigned(v.substr(x + 1), 16384, h) || w < 16 || h < 16)
                return tb::cli::usageError("script", "--window needs WIDTHxHEIGHT, each from 16 to 16384");
            opt.width = int(w);
            opt.height = int(h);
        } else if (a == "--start-time") {
            unsigned long long n;
            if (!value(v) || !parseUnsigned(v, 1ULL << 40, n))
                return tb::cli::usageError("script", "--start-time needs seconds since 1970");
            opt.startTime = double(n);
        } else if (!a.empty() && a[0] == '-') {
            return tb::cli::usageError("script", "unknown option '" + a + "'");
        } else if (opt.file.empty()) {
            opt.file = a;
        } else {
            return tb::cli::usageError("script", "only one script file, please ('" + a + "' is extra)");
        }
    }
    if (opt.file.empty()) return tb::cli::usageError("script", "no script file given");
    return engine::runScript(opt);
}

TB_COMMAND("script", "play the game headless from a script of taps, time and checks", runScriptCommand);
