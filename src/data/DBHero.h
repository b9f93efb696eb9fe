#pragma once
// One row of the catalogue table "hero", with the hero's upgrades. Kind 1 is
// the tapping hero (the player's own character); every other kind adds DPS.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/DBUpgrade.h"

class DBHero {
public:
    static constexpr int kTappingHero = 1;

    virtual ~DBHero() = default;
    static std::unique_ptr<DBHero> create();
    static std::unique_ptr<DBHero> create(int heroId);
    bool init();
    bool init(int heroId);
    void show() {}

    // The catalogue in hero_order, loaded on first call.
    static const std::vector<DBHero*>& getAllHeroInfo();
    static std::unique_ptr<DBHero> getHeroInfo(int heroId);

    bool isTappingHero() const { return heroKind == kTappingHero; }

    int heroId = 0;
    std::string heroName;
    int heroKind = 0;
    std::string heroPrice;  // text form: 50 or 1e3
    std::string heroTitle;
    std::string heroDps;
    std::string heroDpsExp;
    std::array<std::string, 11> ext;  // hero_order, description and spares
    // The hero's upgrades by sort key; copies of the record share it.
    std::shared_ptr<const std::vector<DBUpgrade>> upgrades = std::make_shared<std::vector<DBUpgrade>>();
};
