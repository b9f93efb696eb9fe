#pragma once
// The battle's sections of the script driver's dump: the wallet, the fight,
// and every settings key the game has written (over the engine's own
// "settings", which knows no game types).
#include <nlohmann/json_fwd.hpp>

namespace battleDump {
nlohmann::json wallet();
nlohmann::json battle();
nlohmann::json settings();
}  // namespace battleDump
