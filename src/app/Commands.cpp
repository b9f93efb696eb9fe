#include "app/Commands.h"

#include <algorithm>
#include <iostream>

namespace tb::cli {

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
    for (const auto& c : registry())
        if (name == c.name) return &c;
    return nullptr;
}

int usageError(const std::string& command, const std::string& message) {
    std::cerr << "tapbattle " << command << ": " << message << "\n"
              << "Try 'tapbattle " << command << " --help'.\n";
    return 2;
}

}  // namespace tb::cli
