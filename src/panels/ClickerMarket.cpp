/*
 * Runs the bar at the bottom of the battle screen: a row of tabs, a store panel that slides up
 * behind them, the mana bar, the skill bar and two alert markers. A tab tap goes through setButton
 * to loadSelectedPanel, which raises the panel if it is down or swaps its content if it is up.
 * Closing slides it down first and clears the content when the slide ends. The values selectedTab,
 * openPanel, closing and tabsEnabled hold that state between calls: -2 means not set up yet, -1
 * means nothing open, and other values are panel ids. Mana grows on a timer and also catches up
 * for time away, with the time of the last count kept in the settings.
 */
#include "panels/ClickerMarket.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/PanelRegistry.h"
#include "data/AchievementData.h"
#include "data/AssetPaths.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/StoredValues.h"
#include "data/TextParse.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "panels/HeroList.h"
#include "panels/SkillBar.h"
#include "panels/StorePanel.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

// The shared instance. It is set once create has returned, so code that runs during init still
// gets null from sharedManager().
ClickerMarket* s_market = nullptr;
// Marks the slide action, so that slidePanelTo can find and stop it without touching other actions
// on the node.
constexpr int kSlideActionTag = 0x5d1de;

const Color4B kCaptionColor = Color4B::WHITE;
const Color4B kSelectedCaptionColor(255, 246, 160, 255);

void playClick() { AudioEngine::getInstance()->playEffect(AssetPaths::Sound + "click.mp3"); }

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json ClickerMarket::dumpSection() {
    // Both values read -2 when there is no market, the same value init starts them with.
    nlohmann::json j;
    j["open_panel"] = s_market ? s_market->getOpenPanel() : -2;
    j["selected_tab"] = s_market ? s_market->getSelectedTab() : -2;
    return j;
}

// Does not create anything: the result is null before the first call with a context and again
// after destroyInstance.
ClickerMarket* ClickerMarket::sharedManager() { return s_market; }

// The context counts just for the call that creates the market; later calls give back the existing
// one. A failed creation leaves the pointer null, so the next call tries again.
ClickerMarket* ClickerMarket::sharedManager(const ui::ScreenContext& ctx) {
    if (!s_market) {
        s_market = create(ctx);
        // The market lives for the whole run, whatever its parent does.
        if (s_market) s_market->retain();
    }
    return s_market;
}

void ClickerMarket::destroyInstance() {
    if (!s_market) return;
    ClickerMarket* market = s_market;
    // The shared pointer is cleared before the node is taken down, so a call to sharedManager()
    // during the teardown finds null and not a dying object. The local pointer is kept for the
    // release that balances the retain made at creation.
    s_market = nullptr;
    market->removeFromParentAndCleanup(true);
    market->release();
}

ClickerMarket* ClickerMarket::create(const ui::ScreenContext& ctx) {
    auto* market = new ClickerMarket();
    if (market->init(ctx)) {
        market->autorelease();
        return market;
    }
    market->release();
    return nullptr;
}

ClickerMarket::~ClickerMarket() {
    // Other instances may be destroyed without harm to the shared one, for example one whose init
    // failed.
    if (s_market == this) s_market = nullptr;
}

bool ClickerMarket::init(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    tabsEnabled = false;
    selectedTab = -2;
    openPanel = -2;
    setContentSize(ctx.frame.window);
    // Without a nav the market still works by its own buttons, but it hears no requests to close
    // and no skill or mana changes.
    if (ctx.nav) {
        ctx.nav->closeMarket.connect(this, [this] { crossCallBack(nullptr); });
        ctx.nav->skillBarChanged.connect(this, [this] { loadActiveSkillList(); });
        ctx.nav->manaChanged.connect(this, [this] { updateScoreBar(); });
    }

    for (const PanelRow& row : PanelRegistry::rows()) {
        // A row without a tab image gets no tab. The three lists are filled together, so one index
        // stands for the same tab in all of them, and in tabButtons later on.
        if (!row.tabImage) continue;
        normalImages.push_back(AssetPaths::ScoreBarButton + row.tabImage + ".png");
        selectedImages.push_back(AssetPaths::ScoreBarButton + row.tabImage + "-selected.png");
        panelIds.push_back(row.id);
    }

    // The order matters: the panel node must exist before a tab can slide it, and loadButtons
    // measures the tab size, gap and bar size that the two marker loaders use.
    loadNodePanel();
    loadButtons();
    loadHeroBuyAlert();
    loadSeeAllAlert();

    scheduleOnce([this](float dt) { loadScoreBar(dt); }, 0.1f, "loadScoreBar");
    schedule([this](float dt) { alertIconSchedule(dt); }, 1.0f, "alertIconSchedule");
    return true;
}

// The panel's centre when it is down. With a panel 800 high and a scale of 1 this is -450, so its
// top edge lies at -50 and the close button's centre, 25 above that edge, at -25.
Vec2 ClickerMarket::loweredPosition() const {
    return Vec2(ctx.frame.window.width / 2, -StorePanel::panelHeight(ctx.frame) / 2 - px(50));
}

void ClickerMarket::loadNodePanel() {
    const float W = ctx.frame.window.width;
    const float panelHeight = StorePanel::panelHeight(ctx.frame);

    panelNode = Node::create();
    panelNode->setName("marketPanel");
    addChild(panelNode, 2);

    panelBackground = Sprite::create(AssetPaths::ClickerStore + "bg-store.png");
    panelBackground->setName("marketBackground");
    const Size img = panelBackground->getContentSize();
    // Width and height are scaled separately, so the picture is stretched to the panel's exact
    // size. The test keeps an image without a size from dividing by zero.
    if (img.width > 0 && img.height > 0) panelBackground->setScale(W / img.width, panelHeight / img.height);
    panelBackground->setPosition(Vec2::ZERO);
    panelNode->addChild(panelBackground);
    panelNode->setPosition(loweredPosition());

    loadCrossButton();
}

// The button belongs to the moving node and not to a tab's panel. It therefore slides along and is
// kept when the content is swapped, and its order of 10 puts it above the panels added at 1.
void ClickerMarket::loadCrossButton() {
    const float W = ctx.frame.window.width;
    MenuItemSprite* cross = StorePanel::createButton(AssetPaths::ScoreBarButton + "btn-clicker-cross.png");
    cross->setScale(ctx.frame.scale);
    cross->setTag(0);
    cross->setName("btnMarketClose");
    cross->setCallback([this](Ref* sender) { crossCallBack(sender); });
    Menu* menu = Menu::create(cross, nullptr);
    menu->setName("menuMarketClose");
    menu->setPosition(W / 2 - ctx.px(cross->getContentSize()).width / 2 - px(5),
                      StorePanel::panelHeight(ctx.frame) / 2 + px(25));
    panelNode->addChild(menu, 10);
}

void ClickerMarket::loadButtons() {
    const float W = ctx.frame.window.width;

    std::vector<MenuItem*> items;
    tabBarSize = Size::ZERO;
    for (size_t i = 0; i < panelIds.size(); ++i) {
        MenuItemSprite* tab = StorePanel::createButton(normalImages[i], selectedImages[i]);
        tab->setScale(ctx.frame.scale);
        // The tag carries the panel id, and bttonCallBack reads it back to know which tab was
        // tapped.
        tab->setTag(panelIds[i]);
        tab->setName("tab" + std::to_string(panelIds[i]));
        tab->setCallback([this](Ref* sender) { bttonCallBack(sender); });
        const Size size = tab->getContentSize();
        const Size shown = ctx.px(size);
        if (i == 0) tabSize = shown;
        tabBarSize.width += shown.width;
        tabBarSize.height = shown.height;

        // The caption, over the lower part of the tab, so the tab reads (and
        // can be found) by its name.
        Label* caption = StorePanel::createLabelWithBold(getTabCaption(panelIds[i]), 22);
        caption->setName("lblTab");
        caption->setTextColor(kCaptionColor);
        // Kept 2 x the UI scale wide on screen also where a long name is narrowed.
        ui::outlineForReading(caption, ctx.frame);
        caption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        caption->setPosition(size.width / 2, size.height * 0.27f);
        // A long name ("ARTIFACTS") is narrowed to the tab instead of running
        // over its neighbours.
        const float room = size.width * 0.9f, wide = caption->getContentSize().width;
        // A caption 180 wide on a tab of 150 has room for 135 and is scaled to 0.75. Captions that
        // fit keep their size.
        if (wide > room) caption->setScale(room / wide);
        tab->addChild(caption, 5);

        tabButtons.push_back(tab);
        items.push_back(tab);
    }
    // Half a unit apart, or less where five tabs fill the width already (at
    // 720 wide the gaps pushed the outer tabs a pixel past the edges).
    const float gaps = float(items.size() > 1 ? items.size() - 1 : 1);
    // Five tabs of 145 on a width of 720 leave -5, and -1.25 per gap is raised to 0. On a width of
    // 730 there would be 1.25 per gap, which is cut to half a unit.
    tabGap = std::clamp((W - tabBarSize.width) / gaps, 0.0f, px(0.5f));
    Menu* menu = Menu::createWithArray(items);
    menu->setName("menuTabs");
    menu->alignItemsHorizontallyWithPadding(tabGap);
    menu->setPosition(W / 2, ctx.frame.safeArea.origin.y + tabBarSize.height / 2);
    addChild(menu, 2);

    // The first call just moves the state from -2 to -1. Since openPanel is still -2, no slide,
    // sound or panel comes of it.
    setButton(-1);
    tabsEnabled = true;
}

// A hidden alert marker whose top-right corner is at (right, safe bottom + top).
Sprite* ClickerMarket::addMarker(const std::string& name, float right, float top) {
    Sprite* marker = Sprite::create(AssetPaths::ClickerStore + "alart-icon.png");
    marker->setScale(ctx.frame.scale);
    marker->setName(name);
    const float markerWidth = ctx.px(marker->getContentSize()).width;
    marker->setPosition(right - markerWidth / 2, ctx.frame.safeArea.origin.y + top - markerWidth / 2);
    marker->setVisible(false);
    addChild(marker, 2);
    return marker;
}

void ClickerMarket::loadHeroBuyAlert() {
    // The marker is placed from the middle of the screen, where the centre tab sits. With tabs 140
    // high on a width of 720, its right edge is at 360 + 70 = 430.
    const float W = ctx.frame.window.width;
    heroMarker = addMarker("heroMarker", W / 2 + tabSize.height / 2, tabSize.height);
}

void ClickerMarket::loadSeeAllAlert() {
    // Two tab steps left of the middle is the first tab in a bar of five. With tabs of 140 x 140
    // and a gap of 0.5, the right edge is 360 - 281 + 70 = 149. A different number of tabs would
    // need another offset here.
    const float W = ctx.frame.window.width;
    rewardMarker =
        addMarker("rewardMarker", W / 2 - 2 * (tabSize.width + tabGap) + tabBarSize.height / 2, tabBarSize.height);
}

std::string ClickerMarket::getTabCaption(int id) {
    const PanelRow* row = PanelRegistry::find(id);
    return row && row->tabImage ? row->tabCaption : "";
}

StorePanel* ClickerMarket::createTabPanel(int id) const {
    // The id must belong to a row that has a tab. Otherwise the result is null, and callers test
    // for that before they add the panel.
    const PanelRow* row = PanelRegistry::find(id);
    return row && row->tabImage ? row->create(ctx) : nullptr;
}

// --- tabs and the sliding panel

void ClickerMarket::bttonCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    // tabsEnabled is off while the panel slides, so a tap during the movement is dropped and not
    // kept for later.
    const int id = node->getTag();
    const int goal = currentGoal();
    // The tutorial lets only the hero tab through, and only while it asks for the hero page.
    if ((goal == -1 || (id == kHeroList && goal == 2)) && tabsEnabled) setButton(id);
}

// For the open tab the two images change places, so it looks selected at rest and normal while it
// is held down.
void ClickerMarket::showTab(size_t i, bool pressed) {
    MenuItemSprite* tab = tabButtons[i];
    const std::string& normal = pressed ? selectedImages[i] : normalImages[i];
    const std::string& selected = pressed ? normalImages[i] : selectedImages[i];
    auto* shown = dynamic_cast<Sprite*>(tab->getNormalImage());
    // The tab already looks right, so no new sprites are made. The caption's colour changes
    // together with the image, so it can be skipped as well.
    if (shown && shown->getTextureFile() == normal) return;
    tab->setNormalImage(Sprite::create(normal));
    tab->setSelectedImage(Sprite::create(selected));
    if (auto* caption = tab->getChildByName<Label*>("lblTab"))
        caption->setTextColor(pressed ? kSelectedCaptionColor : kCaptionColor);
}

void ClickerMarket::setButton(int id) {
    // A tap on the tab that is already open closes the panel. The tabs go back to normal at once,
    // while the content stays until the slide down has ended.
    if (id == selectedTab) {
        for (size_t i = 0; i < tabButtons.size(); ++i) showTab(i, false);
        // Nothing is selected: the panel is down or on its way down already.
        if (id == -1) return;
        crossCallBack(nullptr);
        return;
    }
    selectedTab = id;
    for (size_t i = 0; i < tabButtons.size(); ++i) showTab(i, panelIds[i] == id);
    // Just the first call from loadButtons finds -2 here. From then on each change of tab goes
    // through loadSelectedPanel.
    if (openPanel == -2) {
        openPanel = id;
    } else {
        loadSelectedPanel();
    }
}

void ClickerMarket::slidePanelTo(const Vec2& position, bool closingSlide) {
    // A new slide replaces one still running (a close during the rise).
    panelNode->stopActionByTag(kSlideActionTag);
    auto* done = CallFunc::create([this, closingSlide] {
        if (closingSlide) {
            // The flag is cleared and the content removed before setButton(-1), which then takes
            // the selected tab and openPanel back to -1. The tabs are enabled last, when that
            // state is settled.
            closing = false;
            removeCurrentPanel();
            setGoalMessageShown(true);
            setButton(-1);
        }
        tabsEnabled = true;
    });
    Action* slide = Sequence::create(MoveTo::create(0.2f, position), done, nullptr);
    slide->setTag(kSlideActionTag);
    panelNode->runAction(slide);
}

void ClickerMarket::removeCurrentPanel() {
    // The panel may have left the node by another way, so it is looked up before it is removed.
    // The reference is dropped in either case.
    if (currentPanel && GameApp::isContainObject(panelNode, currentPanel.get()))
        currentPanel->removeFromParentAndCleanup(true);
    currentPanel.reset();
}

void ClickerMarket::loadSelectedPanel() {
    // From -1 the panel is down and has to rise, with the tabs locked until the slide ends. From
    // any other value it is up, so just the old content goes and nothing moves.
    if (openPanel == -1) {
        tabsEnabled = false;
        slidePanelTo(
            Vec2(ctx.frame.window.width / 2, ctx.frame.safeArea.origin.y + StorePanel::panelHeight(ctx.frame) / 2),
            false);
    } else {
        removeCurrentPanel();
    }
    playClick();
    // This is set after the test above, which needs the old value, and before the panel is made. A
    // selection of -1 is thus recorded even when createTabPanel gives null and the function ends
    // there.
    openPanel = selectedTab;
    StorePanel* panel = createTabPanel(selectedTab);
    if (!panel) return;
    currentPanel = panel;
    panelNode->addChild(panel, 1);
    setGoalMessageShown(false);
}

void ClickerMarket::setGoalMessageShown(bool shown) {
    // The goal's message lies over the raised panel's header and first rows
    // (a refused purchase's BUY brings the store up during the tutorial);
    // the hand stays on the hero tab.
    // The closing message after the last goal as well, for its five seconds.
    if (ctx.nav) ctx.nav->goalMessageShown.emit(shown);
}

int ClickerMarket::currentGoal() const {
    // The value is read back after the signal, so that a listener can fill it in. Without a nav or
    // an answer it stays -1, which the callers take as no goal: tabs work freely and the markers
    // are updated.
    int current = -1;
    if (ctx.nav) ctx.nav->currentGoal.emit(current);
    return current;
}

void ClickerMarket::crossCallBack(Ref*) {
    // One close at a time; and with nothing open there is nothing to close.
    if (closing) return;
    if (openPanel == -1 && selectedTab == -1) return;
    // Both flags are set before the slide starts and are reset by its last step. Until then a
    // second close returns early and tab taps are ignored.
    closing = true;
    tabsEnabled = false;
    slidePanelTo(loweredPosition(), true);
    playClick();
}

// --- battle bar

void ClickerMarket::loadActiveSkillList() {
    // The old bar's buttons are removed through the bar before the bar itself leaves the tree. The
    // new one is made from scratch, so this can be called whenever the skills change.
    if (battleBar) battleBar->removeButtons();
    if (battleBar && GameApp::isContainObject(this, battleBar)) battleBar->removeFromParentAndCleanup(true);
    battleBar = SkillBar::create(ctx);
    if (battleBar) addChild(battleBar, 0);
}

// --- mana

int ClickerMarket::getManaAmount() { return Resources::sharedManager()->manaAmount(); }

// Writes the amount as given, without a limit of its own. Both callers here cap it at
// kManaCapacity first, and a new caller has to do the same.
void ClickerMarket::storeMana(int amount) {
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kMana);
    const std::string text = std::to_string(amount);
    // Also mends a damaged text; an unchanged amount writes nothing, but the
    // bar still shows it (a reset may have refilled the wallet under it).
    if (row->amount == text) {
        updateScoreBar();
        return;
    }
    // A change of its own: a refill that cannot be saved leaves the saved
    // amount in memory too, and the next tick tries again.
    SaveTransaction refill;
    row->amount = text;
    row->updateDatabase();
    // After a failed save the bar is not redrawn, so it does not show mana that was not stored.
    if (!refill.commit()) return;
    updateScoreBar();
}

void ClickerMarket::loadScoreBar(float) {
    const float W = ctx.frame.window.width;
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kMana);
    const int amount = Resources::sharedManager()->manaAmount();
    const std::string base = AssetPaths::ResourceBar + "r-" + std::to_string(row->resourceId);

    // Old nodes are removed first, so a second run does not stack a second bar on the first. The
    // fill and the icon are children of the background and go with it.
    if (manaBackground) manaBackground->removeFromParentAndCleanup(true);
    if (manaLabel) manaLabel->removeFromParentAndCleanup(true);
    manaBackground = Sprite::create(base + "-progress-bar-bg.png");
    manaBackground->setName("manaBar");
    manaBackground->setScale(ctx.frame.scale);
    manaBackground->setPosition(W / 2, ctx.frame.safeArea.origin.y + px(160));
    addChild(manaBackground, 0);
    const Size bg = manaBackground->getContentSize();

    manaFill = ProgressTimer::create(Sprite::create(base + "-progress-bar.png"));
    manaFill->setType(ProgressTimer::Type::BAR);
    manaFill->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    manaFill->setPosition(bg.width / 2, bg.height / 2);
    // A midpoint on the left and a change rate of 1 across and 0 up make the bar grow from left to
    // right at full height.
    manaFill->setMidpoint(Vec2(0, 0));
    manaFill->setBarChangeRate(Vec2(1, 0));
    manaBackground->addChild(manaFill, 0);
    // The cast comes before the division, so the fraction is kept: a quarter of the capacity gives
    // 25 and not 0.
    manaFill->setPercentage(float(amount) / kManaCapacity * 100.0f);

    Sprite* icon = Sprite::create(base + ".png");
    icon->setPosition(bg.width / 2 - 275, bg.height / 2);
    manaBackground->addChild(icon);

    manaLabel = StorePanel::createLabel(row->amount + "/" + std::to_string(kManaCapacity), px(20));
    manaLabel->setName("lblMana");
    manaLabel->setDimensions(W, px(30));
    manaLabel->setTextColor(Color4B::WHITE);
    ui::outlineForReading(manaLabel, ctx.frame);
    manaLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    manaLabel->setPosition(manaBackground->getPosition());
    addChild(manaLabel);
    // No real amount equals -1, so the next updateScoreBar sets the fill again whatever the wallet
    // holds.
    shownMana = -1;

    // Mana for the time the game was not running. A "ManaTime" ahead of the
    // clock (the device clock was set back) counts as no time at all.
    UserDefault* settings = UserDefault::getInstance();
    const int64_t now = GameApp::getTime();
    const int64_t last = stored::settingsStamp(SettingsKeys::ManaTime, now);
    // A stamp of 0 means there is no earlier time to count from, so nothing is refilled and just
    // the new stamp is written below.
    if (last != 0) {
        const int64_t elapsed = stored::elapsed(last, now);
        // Whole periods count: 10 mana and three and a half periods away give 13, or the capacity
        // if that is less. The limit is applied in 64 bits, so a very long absence is cut down
        // before the cast to int.
        const int64_t refilled = std::min<int64_t>(amount + elapsed / kManaPeriodSeconds, kManaCapacity);
        storeMana(int(refilled));
    }
    settings->setInteger64ForKey(SettingsKeys::ManaTime, now);
    // The tick starts after the catch-up above, so the time away is counted once there and the
    // running time here.
    schedule([this](float dt) { updateManaValue(dt); }, float(kManaPeriodSeconds), "updateManaValue");
}

void ClickerMarket::updateManaValue(float) {
    const int amount = getManaAmount();
    // One unit per period; at full capacity the amount stays as it is, and storeMana then has
    // nothing to write.
    storeMana(std::min(amount + 1, kManaCapacity));
    // The stamp moves on with each tick. If it stayed at the start time, the next launch would add
    // the mana of this whole session a second time.
    UserDefault::getInstance()->setInteger64ForKey(SettingsKeys::ManaTime, GameApp::getTime());
}

void ClickerMarket::showSavedValues() {
    updateScoreBar();
    setHeroBuyAlert();
    setSeeAllAlert();
    // A panel that is closing is left alone, since the end of its slide removes it. With no panel
    // open there is just the bar and the markers to refresh.
    if (!currentPanel || closing || openPanel < 0) return;
    removeCurrentPanel();
    // The panel is made again under the same id, so it reads the saved values, and it appears in
    // place without a slide or a click sound.
    StorePanel* panel = createTabPanel(openPanel);
    if (!panel) return;
    currentPanel = panel;
    panelNode->addChild(panel, 1);
}

void ClickerMarket::updateScoreBar() {
    // The bar is built a tenth of a second after init, while manaChanged may arrive earlier. Such
    // a call ends here, and loadScoreBar reads the current amount itself.
    if (!manaLabel || !manaFill) return;
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kMana);
    const std::string text = row->amount + "/" + std::to_string(kManaCapacity);
    if (manaLabel->getString() != text) manaLabel->setString(text);
    const int amount = Resources::sharedManager()->manaAmount();
    // Text and fill are compared separately, so each is touched just when its own value has
    // changed.
    if (amount != shownMana) {
        shownMana = amount;
        manaFill->setPercentage(float(amount) / kManaCapacity * 100.0f);
    }
}

// --- markers

void ClickerMarket::alertIconSchedule(float) {
    // Runs once a second, so a marker can be up to a second behind the purchase or reward that
    // changes it, unless showSavedValues refreshes it sooner.
    setHeroBuyAlert();
    setSeeAllAlert();
}

void ClickerMarket::setHeroBuyAlert() {
    // While a tutorial goal is active the marker keeps the state it had, and it is hidden from the
    // start. The test also spares the search through the heroes during that time.
    if (currentGoal() != -1 || !heroMarker) return;
    const bool show = HeroData::isSingleBuyPosible();
    if (heroMarker->isVisible() != show) heroMarker->setVisible(show);
}

void ClickerMarket::setSeeAllAlert() {
    // The same rule as for the hero marker: no change during a goal, and the first tick after it
    // brings the marker up to date.
    if (currentGoal() != -1 || !rewardMarker) return;
    const bool show = AchievementData::isAchievementBucksOk();
    if (rewardMarker->isVisible() != show) rewardMarker->setVisible(show);
}

void ClickerMarket::alertViewCallBack(int, int) {}
