#pragma once
// The base of every panel that opens over the battle: the dimmed modal
// backdrop, background and bar images, the close button, the title, and the
// label, button and resource-widget factories and duration texts that every
// screen shares.
//
// A subclass calls the set-up operations from its own init(). A full-screen
// panel (init) swallows every touch; a small-window panel (initWithSmallWindow)
// closes itself when a touch ends outside its window.
#include <string>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"
#include "ui/ScreenContext.h"

class ScrollableButton;

class StorePanel : public engine::Node {
public:
    static StorePanel* create(const ui::ScreenContext& ctx);
    // A panel keeps the context it is made with and lays out in its frame.
    bool init(const ui::ScreenContext& ctx);
    bool initWithSmallWindow(const ui::ScreenContext& ctx);
    using engine::Node::init;

    // --- set-up
    void loadBackGroundColor();
    void setTouchEnable();
    void loadBackGround(const std::string& path);
    void loadSmallBackground(const std::string& path);
    void loadSmallBackgroundClicker(const std::string& path);
    void loadBackGroundClicker();
    void loadTopBar(const std::string& path);
    void loadCrossButton();
    virtual void crossCallBack(engine::Ref* sender);
    // Shows the saved values again after a change that could not be saved
    // put memory back (labels, prices, levels); the panel stays open and usable.
    virtual void showSavedValues() {}
    void loadTitle(const std::string& text);

    // The height of the market's sliding panel, which every tab panel fills:
    // the safe area below the battle's top band (progress bar, boss buttons
    // and countdown, hit-point bar), which neither the raised panel nor its
    // close button covers.
    static float panelHeight(const ui::Frame& frame);
    // Design units of the market's tab bar, which covers the bottom of every
    // tab panel.
    static constexpr float kTabBarHeight = 100;

    // --- factories (the toolkit of ui/, kept here under the panels' names)
    static engine::Label* createLabel(const std::string& text, float size);
    // A ring that keeps the text readable on the art behind it (ui::outlineForReading).
    void outlineForReading(engine::Label* label) const;
    static engine::Label* createLabelWithBold(const std::string& text, float size);
    // The selected image is the same file tinted grey.
    static engine::MenuItemSprite* createButton(const std::string& path);
    static engine::MenuItemSprite* createButton(const std::string& path, const std::string& selectedPath);
    // Drawn at this panel's UI scale.
    ScrollableButton* createScrollableButton(const std::string& path) const;
    // A white bold label named "lbl" on the button, 45 design units above its
    // bottom edge, at the button's UI scale.
    static engine::Label* createClickerButtonLowerText(ScrollableButton* button, const std::string& text);
    // The same, 25 design units below its top edge.
    static engine::Label* createClickerButtonUpperText(ScrollableButton* button, const std::string& text);
    // The world point lies strictly inside the sprite's own rectangle.
    static bool checkSpriteTouch(engine::Sprite* sprite, const engine::Vec2& worldPoint);
    // Icon "r-<id>.png" and the amount label "lblAmountResource"; tagged with the resource id.
    engine::Node* loadResourceNodeForScore(int resourceId, const std::string& text) const;
    // A new amount for such a node, the icon and amount centred again as a pair.
    void updateResourceNodeForScore(engine::Node* node, const std::string& text) const;

    // --- duration texts
    // "1d 2h 3m 4s" -> 93784; tokens with another unit letter add nothing.
    static int getStringTimeInSecond(const std::string& text);
    // 90061 -> "1d 1h 1m 1s", 3600 -> "60m 0s"; a negative value gives "".
    static std::string convertTimeToString(int seconds);
    // 61 -> "01:01", 9 -> "00:09", 3600 -> "60:00"; a negative value gives "00:00".
    static std::string convertTimeToClockStringSmall(int seconds);

    const engine::Size& getPanelSize() const { return panelSize; }
    engine::LayerColor* getColorBackground() const { return colorBackground; }
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getTopBar() const { return topBar; }
    engine::MenuItem* getCrossButton() const { return crossButton; }
    engine::Label* getTitle() const { return title; }
    bool isSmallWindow() const { return smallWindow; }
    const ui::ScreenContext& context() const { return ctx; }

protected:
    StorePanel() = default;
    ~StorePanel() override;
    // The rectangle a small-window panel counts as its window, in its own space.
    engine::Rect windowRect() const;

    // Design units to pixels in this panel's frame.
    float px(float design) const { return ctx.px(design); }

    ui::ScreenContext ctx;
    engine::Size panelSize;
    engine::LayerColor* colorBackground = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* topBar = nullptr;
    engine::MenuItem* crossButton = nullptr;
    engine::Label* title = nullptr;
    bool smallWindow = false;
};
