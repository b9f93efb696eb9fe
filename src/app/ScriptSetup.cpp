// Script commands that set a game up for a check without playing to that
// point first: a player who has finished the tutorial, or one with the coins
// to buy what the check is about. Only `tapbattle script` has them.
#include <algorithm>
#include <string>
#include <vector>

#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "engine/ScriptHooks.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"

namespace {

using engine::ScriptCommandResult;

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
            std::string mantissa, exponent;
            if (args.size() != 2 || !textParse::toInt(args[0], id) ||
                !textParse::soundAmountText(args[1], mantissa, exponent))
                return {2, "usage: grant RESOURCE AMOUNT"};
            // Mana is a plain count with a capacity of its own; the wallet's amounts are big numbers.
            if (id == resource::kMana) return {2, "grant: mana refills with time (use wall and restart)"};
            Resources* wallet = Resources::sharedManager();
            // An id the wallet has no row for would add nothing, and the script would pass on a typo.
            const bool known = std::any_of(wallet->rows.begin(), wallet->rows.end(),
                                           [id](const auto& row) { return row->resourceId == id; });
            if (!known) return {2, "grant: the wallet has no resource " + args[0]};
            wallet->addResource(id, ClickerCalculation::getNewVector(mantissa, exponent));
            return {0, ""};
        });
    return true;
}();

}  // namespace
