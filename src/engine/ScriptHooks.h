#pragma once
// Extension points of the headless script driver: commands and dump sections
// that other code registers (at static initialisation or at launch).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ScriptCommandResult {
    // 0 ok, 1 a failed check (stops the script with exit 1), 2 bad arguments (exit 2).
    int status = 0;
    std::string message;
};

class ScriptHooks {
public:
    // args: the words after the command name.
    using CommandFn = std::function<ScriptCommandResult(const std::vector<std::string>& args)>;
    using DumpFn = std::function<nlohmann::json()>;
    // `usage` is shown by `tapbattle script --help`.
    static void addCommand(const std::string& name, const std::string& usage, CommandFn fn);
    static void addDumpSection(const std::string& name, DumpFn fn);
    static void removeDumpSection(const std::string& name);
    static const CommandFn* findCommand(const std::string& name);
    static std::vector<std::pair<std::string, std::string>> commandUsages();
    static std::vector<std::pair<std::string, DumpFn>> dumpSections();

    // The script being played, so that a command's file names can be given
    // relative to the script wherever it is run from.
    static void setScriptFile(const std::string& path);
    // name as it is when absolute, else relative to the script's folder.
    static std::string besideScript(const std::string& name);
};

}  // namespace engine
