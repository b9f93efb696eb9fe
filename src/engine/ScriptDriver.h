#pragma once
// Plays a script headless: each life of the game runs in a forked child fed
// one command at a time; `restart` kills the child (SIGKILL, as a crash or a
// swipe-away would) and starts a new one on the same data directory. The
// child dies with the driver. `repeat N` ... `end` runs the lines between
// N times (blocks nest). A script that passes ends with one line on stderr:
// the commands run, the checks passed and the game time it took.
#include <cstdint>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ScriptHooks.h"

namespace engine {

struct ScriptOptions {
    std::string file;     // the script
    std::string dataDir;  // empty: a fresh throwaway folder, removed at the end
    uint32_t seed = 1;
    bool seedGiven = false;
    int width = 720, height = 1280;
    double startTime = 0;  // virtual wall clock at start; 0: the system time now
};

// Returns the exit status: 0 ran through, 1 a failed check or crash, 2 a bad script.
int runScript(const ScriptOptions& options);

// One life of a scripted game in this process: what each child of runScript
// runs, and what a driver outside the process (the browser build's harness)
// feeds one command at a time. A command's status is that of the script.
bool startScriptLife(const ScriptOptions& options, int life, double clockStart);
ScriptCommandResult runScriptCommand(const std::string& command, const std::vector<std::string>& args,
                                     const std::string& rest);

// The dump of the current state: {"frame", "time", "scene", and every registered section}.
nlohmann::json dumpState();
// The visible scene tree in short form.
nlohmann::json dumpScene();
// Looks up "a.b[2].c" or "find(NAME).text" in a dump; null json when absent.
const nlohmann::json* lookupPath(const nlohmann::json& root, const std::string& path);

}  // namespace engine
