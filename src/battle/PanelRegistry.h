#pragma once
// The HUD's registry of panels: from a panel id to the panel's factory, its
// tab on the market (when it has one), what ZoneHud::loadStorePanel does with
// the id, and the panel's section of the script driver's dump. Adding a panel
// is one row of the table in PanelRegistry.cpp, for example
//
//   {PanelId::kAchievement, make<AchievementList>, nullptr, nullptr, OnHud::Over,
//    "achievements", AchievementList::dumpSection},
//
// (an id in panels/PanelIds.h, a class with create(const ui::ScreenContext&)
// and dumpSection()).
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

class StorePanel;
namespace ui {
struct ScreenContext;
}

struct PanelRow {
    // What ZoneHud::loadStorePanel(id) does with the id.
    enum class OnHud {
        Nothing,  // nothing: the panel opens from its tab only
        Over,     // a new panel on the HUD, over the market (z-order 1)
        OpenTab,  // the market raises the id's tab and the panels over the market close
    };
    int id;
    StorePanel* (*create)(const ui::ScreenContext&);
    const char* tabImage;  // the image stem of its tab on the market's bar; null: no tab
    const char* tabCaption;
    OnHud onHud;
    const char* dumpName;  // its section of the script's dump; null: none
    nlohmann::json (*dump)();
};

class PanelRegistry {
public:
    // Every row; those with a tab in the market's order, left to right.
    static std::span<const PanelRow> rows();
    // The row of an id, or null for an id without a panel.
    static const PanelRow* find(int id);
    // "" when a table can serve as the registry (ids unique, every row with a
    // factory, a tab with its caption, a dump name with its function); else
    // what is wrong with it. The HUD's own table is held to it at first use.
    static std::string problemOf(std::span<const PanelRow> rows);
    // Hands the script driver the dump sections of the panels and of the rest
    // of the battle screen (the market, the goal, the offers, the skill bar,
    // the save notice, the wallet and the fight). Each start may call it
    // again: the sections are the same.
    static void registerDumpSections();
};
