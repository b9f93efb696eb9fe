#pragma once
// What every screen node is handed at create(): the frame it lays out in, the
// game's data and wallet, the clock, the navigator that reaches the other
// screens, and the battle as far as a panel may use it. The shared game object
// builds one at launch; screens keep a copy (it holds references only) and
// never look the game object up.
//
// Layout is written in design units, the sizes of the 480-wide design; the
// frame converts them to pixels in one place (px), at the one UI scale the
// start-up rules give for the window. Text is laid out at its final pixel
// size, so a label is made with px(size), never scaled after it is made.
#include <cstdint>
#include <string>

#include "engine/Signal.h"
#include "engine/Types.h"
#include "numbers/BigNumber.h"

namespace engine {
class Clock;
class Node;
}  // namespace engine
class GameData;
class Resources;

namespace ui {

// The window, its safe area and the UI scale, fixed for a launch.
struct Frame {
    engine::Size window;
    engine::Rect safeArea;
    float scale = 1.0f;

    // Design units to pixels.
    float px(float design) const { return design * scale; }
    engine::Vec2 px(engine::Vec2 design) const { return {design.x * scale, design.y * scale}; }
    engine::Size px(engine::Size design) const { return {design.width * scale, design.height * scale}; }
    engine::Vec2 px(float x, float y) const { return {x * scale, y * scale}; }
    // Pixels to design units (a measured content size, a touch).
    float design(float pixels) const { return pixels / scale; }
    engine::Size design(engine::Size pixels) const { return {pixels.width / scale, pixels.height / scale}; }
    // The window's centre and size in pixels.
    engine::Vec2 centre() const { return {window.width / 2, window.height / 2}; }
};

// The screens' requests of each other. The HUD listens to the panel requests,
// the goal's owner to the message and hand ones; a screen that asks does not
// know who answers.
struct Navigator {
    // Open a panel by its id (panels/PanelIds.h): the HUD's registry row says how.
    engine::Signal<int> openPanel;
    // Close every panel that stands over the market.
    engine::Signal<> closePanelsOverMarket;
    // Put a node on the HUD at a z-order (an alert, a wait box, an offer).
    engine::Signal<engine::Node*, int> showOnHud;
    // The goal's one message and hand.
    engine::Signal<const std::string&> showGoalMessage;
    engine::Signal<> hideGoalMessage;
    engine::Signal<engine::Vec2> showGoalHand;  // world position of the hand's tip
    engine::Signal<> hideGoalHand;
    // The battle's fight started (the skill bar and the ads animation join it).
    engine::Signal<> battleStarted;
    // A tap started the hero's attack (tap skills that run replay their effect).
    engine::Signal<> heroAttacked;
    // A step of a tutorial goal was done (the goal's kind, the amount).
    engine::Signal<int, int> goalProgress;
    // Asks where the goal's message text stands, in world coordinates; the
    // goal's owner fills the box while its message shows (else it stays empty).
    engine::Signal<engine::Rect&> goalMessageArea;
    // Lower the market's raised panel (a tutorial step that ends in it).
    engine::Signal<> closeMarket;
    // The skills on the battle bar changed: the skill bar is built again.
    engine::Signal<> skillBarChanged;
    // The stored mana changed outside the market: its bar shows it again.
    engine::Signal<> manaChanged;
    // Asks the tutorial's current goal; it stays -1 while no goal stands.
    engine::Signal<int&> currentGoal;
    // Shows or hides the standing goal's message (a panel lies over it) and its hand.
    engine::Signal<bool> goalMessageShown;
    engine::Signal<bool> goalHandShown;
};

// What a panel may ask of the battle without knowing its class. The battle
// node implements it; null until the battle is made.
class BattleActions {
public:
    virtual ~BattleActions() = default;
    // Where effects over the fight are added, and the two characters in it.
    virtual engine::Node* effectLayer() = 0;
    virtual engine::Node* heroNode() = 0;
    virtual engine::Node* opponentNode() = 0;
    virtual void setDoubleCoinsFor5Min() = 0;
    // The coins the battle as it stands would earn over this much time away.
    virtual BigNumber offlineCoins(int64_t elapsedSeconds) = 0;
};

struct ScreenContext {
    Frame frame;
    GameData* data = nullptr;
    Resources* wallet = nullptr;
    engine::Clock* clock = nullptr;
    Navigator* nav = nullptr;
    // Set by the battle node when it is made, cleared when it goes; the
    // context's owner keeps this slot so every copy sees the battle.
    BattleActions* const* battle = nullptr;

    BattleActions* battleActions() const { return battle ? *battle : nullptr; }
    float px(float design) const { return frame.px(design); }
    engine::Vec2 px(engine::Vec2 design) const { return frame.px(design); }
    engine::Size px(engine::Size design) const { return frame.px(design); }
    engine::Vec2 px(float x, float y) const { return frame.px(x, y); }
};

}  // namespace ui
