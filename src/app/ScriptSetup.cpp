// Script commands that set a game up for a check without playing to that
// point first: a player who has finished the tutorial, one with the coins to
// buy what the check is about, or a whole saved game. Only `tapbattle script`
// has them.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "engine/FileUtils.h"
#include "engine/ScriptHooks.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"

namespace {

using engine::ScriptCommandResult;

// RESOURCE AMOUNT: a resource id and an amount such as 1e6.
bool readResourceAmount(const std::vector<std::string>& args, int& id, BigNumber& amount) {
    std::string mantissa, exponent;
    if (args.size() != 2 || !textParse::toInt(args[0], id) || !textParse::soundAmountText(args[1], mantissa, exponent))
        return false;
    amount = ClickerCalculation::getNewVector(mantissa, exponent);
    return true;
}

const bool s_registered = [] {
    engine::ScriptHooks::addCommand("setting",
                                    "KEY INTEGER: store an integer setting (read by the game at its next start)",
                                    [](const std::vector<std::string>& args) -> ScriptCommandResult {
                                        int value = 0;
                                        if (args.size() != 2 || !textParse::toInt(args[1], value))
                                            return {2, "usage: setting KEY INTEGER"};
                                        engine::UserDefault::getInstance()->setIntegerForKey(args[0], value);
                                        return {0, ""};
                                    });
    engine::ScriptHooks::addCommand(
        "grant", "RESOURCE AMOUNT: add an amount (such as 1e6) to the wallet, as a gift would",
        [](const std::vector<std::string>& args) -> ScriptCommandResult {
            int id = 0;
            BigNumber amount;
            if (!readResourceAmount(args, id, amount)) return {2, "usage: grant RESOURCE AMOUNT"};
            // Mana is a plain count with a capacity of its own; the wallet's amounts are big numbers.
            if (id == resource::kMana) return {2, "grant: mana refills with time (use wall and restart)"};
            Resources* wallet = Resources::sharedManager();
            // An id the wallet has no row for would add nothing, and the script would pass on a typo.
            const bool known = std::any_of(wallet->rows.begin(), wallet->rows.end(),
                                           [id](const auto& row) { return row->resourceId == id; });
            if (!known) return {2, "grant: the wallet has no resource " + args[0]};
            wallet->addResource(id, amount);
            return {0, ""};
        });
    // What a refused purchase brings up (the HUD's alert) over whichever screen
    // is open, for the checks and the measures of a screen with an alert on it.
    engine::ScriptHooks::addCommand(
        "refuse", "RESOURCE AMOUNT: ask the wallet for an amount, as a purchase does (an alert if it lacks it)",
        [](const std::vector<std::string>& args) -> ScriptCommandResult {
            int id = 0;
            BigNumber amount;
            if (!readResourceAmount(args, id, amount)) return {2, "usage: refuse RESOURCE AMOUNT"};
            if (Resources::sharedManager()->checkResourceAvailable(id, amount, true))
                return {2, "refuse: the wallet has " + args[1] + " of resource " + args[0]};
            return {0, ""};
        });
    // A script that needs a saved game names it, so that it plays the same
    // run from any folder and not only under the test runner.
    engine::ScriptHooks::addCommand(
        "fixture", "FILE.sql: apply a saved game's SQL (beside the script) to the save; `restart` then plays it",
        [](const std::vector<std::string>& args) -> ScriptCommandResult {
            if (args.size() != 1) return {2, "usage: fixture FILE.sql"};
            const std::string file = engine::ScriptHooks::besideScript(args[0]);
            std::string sql;
            const engine::FileRead read = engine::readRegularFile(file, sql);
            if (!read.ok()) return {2, "fixture: " + file + " " + read.problem()};
            sqlite3* db = record::player();
            if (db == nullptr) return {1, "fixture: the game has no save open"};
            // All of it or nothing, as a save written by the game would be.
            char* message = nullptr;
            if (sqlite3_exec(db, "SAVEPOINT fixture", nullptr, nullptr, nullptr) != SQLITE_OK)
                return {1, std::string("fixture: ") + sqlite3_errmsg(db)};
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
                const std::string why = message ? message : sqlite3_errmsg(db);
                sqlite3_free(message);
                sqlite3_exec(db, "ROLLBACK TO fixture; RELEASE fixture", nullptr, nullptr, nullptr);
                return {2, "fixture: " + file + ": " + why};
            }
            if (sqlite3_exec(db, "RELEASE fixture", nullptr, nullptr, nullptr) != SQLITE_OK)
                return {1, std::string("fixture: ") + sqlite3_errmsg(db)};
            return {0, ""};
        });
    return true;
}();

}  // namespace
