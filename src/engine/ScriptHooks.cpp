/*
 * Keeps the commands and dump sections that other code registers for the scripted game, together
 * with the folder of the script in play. Registration writes into one shared registry and lookups
 * read from it later. Registering a name twice replaces the earlier function, for commands and
 * sections alike.
 */
#include "engine/ScriptHooks.h"

#include <map>

namespace engine {

namespace {
struct Registry {
    std::map<std::string, std::pair<std::string, ScriptHooks::CommandFn>> commands;
    std::vector<std::pair<std::string, ScriptHooks::DumpFn>> sections;  // in registration order
    std::string scriptFolder;                                           // ends in '/', "" for the working one
};
// Built on first use, so a registration from another file's static initialiser finds the
// containers ready, whatever order the files initialise in.
Registry& registry() {
    static Registry r;  // filled before main() or at launch, read by the driver
    return r;
}
}  // namespace

void ScriptHooks::addCommand(const std::string& name, const std::string& usage, CommandFn fn) {
    registry().commands[name] = {usage, std::move(fn)};
}

void ScriptHooks::addDumpSection(const std::string& name, DumpFn fn) {
    for (auto& s : registry().sections)
        if (s.first == name) {
            // Replaced in place: the section keeps its position in the dump.
            s.second = std::move(fn);
            return;
        }
    registry().sections.emplace_back(name, std::move(fn));
}

void ScriptHooks::removeDumpSection(const std::string& name) {
    auto& v = registry().sections;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == name) {
            v.erase(it);
            return;
        }
}

void ScriptHooks::setScriptFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Keeps the slash, so besideScript can join by plain appending: "tests/a.txt" gives "tests/",
    // and "a.txt" gives "".
    registry().scriptFolder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string ScriptHooks::besideScript(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    return registry().scriptFolder + name;
}

const ScriptHooks::CommandFn* ScriptHooks::findCommand(const std::string& name) {
    auto it = registry().commands.find(name);
    return it == registry().commands.end() ? nullptr : &it->second.second;
}

std::vector<std::pair<std::string, std::string>> ScriptHooks::commandUsages() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& kv : registry().commands) out.emplace_back(kv.first, kv.second.first);
    return out;
}

std::vector<std::pair<std::string, ScriptHooks::DumpFn>> ScriptHooks::dumpSections() { return registry().sections; }

}  // namespace engine
