/*
 * Keeps the list of subcommands and the text helpers they share. Registrar objects fill the list
 * before main runs; findCommand then looks a command up by its exact name. Usage errors go to
 * stderr, while help goes to the stream the caller passes.
 */
#include "app/Commands.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace tb::cli {

// A local static is built on first use, so Registrar objects in different files can run in any
// order and still find the list ready.
static std::vector<Command>& registry() {
    static std::vector<Command> list;  // built before main(), read after
    return list;
}

void registerCommand(const Command& command) {
    auto& list = registry();
    list.push_back(command);
    std::sort(list.begin(), list.end(),
              [](const Command& a, const Command& b) { return std::string(a.name) < b.name; });
}

const std::vector<Command>& commands() { return registry(); }

const Command* findCommand(const std::string& name) {
    // The pointer leads into the vector, so it holds only until another command is registered.
    for (const auto& c : registry())
        if (name == c.name) return &c;
    return nullptr;
}

int usageError(const std::string& command, const std::string& message) {
    std::cerr << "tapbattle " << command << ": " << message << "\n"
              << "Try 'tapbattle " << command << " --help'.\n";
    return 2;
}

bool isHelpFlag(const std::string& arg) { return arg == "--help" || arg == "-h"; }

void printHelp(const Help& help, std::ostream& out) {
    // The explanations start two spaces after the longest left column, but a
    // left column far longer than the rest gets its explanation on the next line.
    constexpr std::size_t kMaxColumn = 28;
    std::size_t column = 0;
    // The 4 is two spaces of indent plus two of gap: "divint A N", 10 characters long, asks for
    // column 14. Left texts over 24 characters don't widen the column.
    for (const auto& table : help.tables)
        for (const auto& row : table.rows)
            if (row.first.size() + 4 <= kMaxColumn) column = std::max(column, row.first.size() + 4);
    if (column == 0) column = kMaxColumn;

    for (std::size_t i = 0; i < help.usage.size(); ++i)
        out << (i == 0 ? "usage: " : "       ") << help.usage[i] << "\n";
    if (!help.about.empty()) out << "\n" << help.about;
    for (const auto& table : help.tables) {
        out << "\n" << table.title << ":\n";
        for (const auto& [left, right] : table.rows) {
            std::string line = "  " + left;
            if (line.size() + 2 > column) {
                out << line << "\n";
                line.clear();
            }
            line.resize(column, ' ');
            std::istringstream text(right);
            std::string part;
            bool first = true;
            while (std::getline(text, part)) {
                out << (first ? line : std::string(column, ' ')) << part << "\n";
                first = false;
            }
            // An empty explanation gives the loop no lines, so the left text is printed here.
            if (first) out << line << "\n";
        }
    }
    if (!help.notes.empty()) out << "\n" << help.notes;
}

}  // namespace tb::cli
