// What the script driver's dump reports about the battle: the wallet, the
// fight, and every settings key the game has written.
#include <nlohmann/json.hpp>

#include "battle/BattleDump.h"
#include "battle/ZoneNode.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/UserDefault.h"

namespace {

// Every amount goes through this one conversion, BigNumber's own to JSON, so wallet and fight
// figures come out in the same form.
nlohmann::json amount(const BigNumber& value) { return nlohmann::json(value); }

// Asked anew at each dump and not kept; it may be null, so callers check it before use.
ZoneNode* battle() { return ZoneNode::newest(); }

nlohmann::json dumpWallet() {
    Resources* wallet = Resources::sharedManager();
    ZoneNode* zone = battle();
    nlohmann::json out;
    out["coins"] = amount(wallet->amountOfResource(resource::kCoins));
    out["bucks"] = amount(wallet->amountOfResource(resource::kBucks));
    out["prestige"] = amount(wallet->amountOfResource(resource::kPrestige));
    out["lifetime_prestige"] = amount(wallet->amountOfResource(resource::kLifetimePrestige));
    out["mana"] = amount(wallet->amountOfResource(resource::kMana));
    // A running battle answers for tap and DPS; without one the wallet's own values are reported,
    // so both keys are there either way.
    out["tap"] = amount(zone ? zone->getTapDamageValue() : wallet->getTapDamageValue());
    out["dps"] = amount(zone ? zone->getDPSValue() : wallet->getDpsValue());
    return out;
}

nlohmann::json dumpBattle() {
    ZoneNode* zone = battle();
    // Without a battle the section is a JSON null, not an object with empty fields.
    if (!zone) return nullptr;
    nlohmann::json out;
    out["zone"] = zone->getZoneId();
    out["opponent"] = zone->getOpponentIndex();
    out["boss_mode"] = zone->isBossMode();
    out["hp"] = amount(zone->getHitPoints());
    out["max_hp"] = amount(zone->getMaxHitPoints());
    // 0 also stands for no boss fight under way, so read it together with the other fields.
    out["boss_time"] = zone->isBossFightRunning() ? zone->getBossTimeLeft() : 0;
    out["state"] = zone->getStateName();
    return out;
}

nlohmann::json dumpSettings() {
    // Made an object up front: a default json value is null, and a game without stored settings
    // would then dump null instead of {}.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : engine::UserDefault::getInstance()->entries()) {
        // The entry's type picks the one field that is read, and the JSON keeps that type: an
        // Integer 3 comes out as 3, a Text 3 as "3".
        switch (entry.type) {
            case engine::UserDefault::Type::Integer:
                out[entry.key] = entry.integer;
                break;
            case engine::UserDefault::Type::Boolean:
                out[entry.key] = entry.boolean;
                break;
            case engine::UserDefault::Type::Float:
                out[entry.key] = entry.number;
                break;
            case engine::UserDefault::Type::Text:
                out[entry.key] = entry.text;
                break;
        }
    }
    return out;
}

}  // namespace

nlohmann::json battleDump::wallet() { return dumpWallet(); }
// Within battleDump the plain name battle() means this function, not the helper above that returns
// the ZoneNode, so the work is done in dumpBattle().
nlohmann::json battleDump::battle() { return dumpBattle(); }
nlohmann::json battleDump::settings() { return dumpSettings(); }
