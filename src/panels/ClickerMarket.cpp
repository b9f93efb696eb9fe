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
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/SkillButton.h"
#include "panels/StorePanel.h"

using namespace engine;

namespace {

ClickerMarket* s_market = nullptr;
constexpr int kSlideActionTag = 0x5d1de;

const Color4B kCaptionColor = Color4B::WHITE;
const Color4B kSelectedCaptionColor(255, 246, 160, 255);

// The active tutorial goal, -1 when none.
int currentGoal() {
    Goal* goal = Goal::sharedManager();
    return goal ? goal->getCurrentGoal() : -1;
}

void playClick() { AudioEngine::getInstance()->playEffect(AssetPaths::Sound + "click.mp3"); }

// Reads a stored mana text. Damaged texts read as 0; a number too long for an
// int is far above the capacity anyway.
int readMana(const std::string& text) {
    if (!textParse::isDigits(text)) return 0;
    const std::string digits = textParse::trimLeadingZeros(text);
    if (digits.size() > 6) return 1000000;
    return std::stoi(digits);
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json ClickerMarket::dumpSection() {
    nlohmann::json j;
    j["open_panel"] = s_market ? s_market->getOpenPanel() : -2;
    j["selected_tab"] = s_market ? s_market->getSelectedTab() : -2;
    return j;
}

ClickerMarket* ClickerMarket::sharedManager() {
    if (!s_market) {
        s_market = create();
        // The market lives for the whole run, whatever its parent does.
        if (s_market) s_market->retain();
    }
    return s_market;
}

void ClickerMarket::destroyInstance() {
    if (!s_market) return;
    ClickerMarket* market = s_market;
    s_market = nullptr;
    if (GameApp* app = GameApp::sharedApplication()) app->skillButtons.clear();
    market->removeFromParentAndCleanup(true);
    market->release();
}

ClickerMarket* ClickerMarket::create() {
    auto* market = new ClickerMarket();
    if (market->init()) {
        market->autorelease();
        return market;
    }
    market->release();
    return nullptr;
}

ClickerMarket::~ClickerMarket() {
    if (s_market == this) s_market = nullptr;
}

bool ClickerMarket::init() {
    if (!Node::init()) return false;
    tabsEnabled = false;
    selectedTab = -2;
    openPanel = -2;
    if (GameApp* app = GameApp::sharedApplication()) setContentSize(app->windowSize);

    for (const PanelRow& row : PanelRegistry::rows()) {
        if (!row.tabImage) continue;
        normalImages.push_back(AssetPaths::ScoreBarButton + row.tabImage + ".png");
        selectedImages.push_back(AssetPaths::ScoreBarButton + row.tabImage + "-selected.png");
        panelIds.push_back(row.id);
    }

    loadNodePanel();
    loadButtons();
    loadHeroBuyAlert();
    loadSeeAllAlert();
    // Panels ask the market to close or to show a reset game through the navigator.
    if (GameApp* app = GameApp::sharedApplication()) {
        app->navigator().closeMarket.connect(this, [this] { crossCallBack(nullptr); });
        app->navigator().prestigeResetDone.connect(this, [this] {
            loadActiveSkillList();
            updateScoreBar();
        });
    }

    scheduleOnce([this](float dt) { loadScoreBar(dt); }, 0.1f, "loadScoreBar");
    schedule([this](float dt) { alertIconSchedule(dt); }, 1.0f, "alertIconSchedule");
    return true;
}

void ClickerMarket::loadNodePanel() {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    const float W = app->windowSize.width;
    const float panelHeight = StorePanel::panelHeight();

    panelNode = Node::create();
    panelNode->setName("marketPanel");
    addChild(panelNode, 2);

    panelBackground = Sprite::create(AssetPaths::ClickerStore + "bg-store.png");
    panelBackground->setName("marketBackground");
    const Size img = panelBackground->getContentSize();
    if (img.width > 0 && img.height > 0) panelBackground->setScale(W / img.width, panelHeight / img.height);
    panelBackground->setPosition(Vec2::ZERO);
    panelNode->addChild(panelBackground);
    panelNode->setPosition(W / 2, -panelHeight / 2 - 50 * s);

    loadCrossButton();
}

void ClickerMarket::loadCrossButton() {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    const float W = app->windowSize.width;
    MenuItemSprite* cross = StorePanel::createButton(AssetPaths::ScoreBarButton + "btn-clicker-cross.png");
    cross->setScale(s);
    cross->setTag(0);
    cross->setName("btnMarketClose");
    cross->setCallback([this](Ref* sender) { crossCallBack(sender); });
    Menu* menu = Menu::create(cross, nullptr);
    menu->setName("menuMarketClose");
    menu->setPosition(W / 2 - cross->getContentSize().width * s / 2 - 5 * s, StorePanel::panelHeight() / 2 + 25 * s);
    panelNode->addChild(menu, 10);
}

void ClickerMarket::loadButtons() {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    const float W = app->windowSize.width;

    std::vector<MenuItem*> items;
    tabBarSize = Size::ZERO;
    for (size_t i = 0; i < panelIds.size(); ++i) {
        MenuItemSprite* tab = StorePanel::createButton(normalImages[i], selectedImages[i]);
        tab->setScale(s);
        tab->setTag(panelIds[i]);
        tab->setName("tab" + std::to_string(panelIds[i]));
        tab->setCallback([this](Ref* sender) { bttonCallBack(sender); });
        const Size size = tab->getContentSize();
        if (i == 0) tabSize = Size(size.width * s, size.height * s);
        tabBarSize.width += size.width * s;
        tabBarSize.height = size.height * s;

        // The caption, over the lower part of the tab, so the tab reads (and
        // can be found) by its name.
        Label* caption = StorePanel::createLabelWithBold(getTabCaption(panelIds[i]), 22);
        caption->setName("lblTab");
        caption->setTextColor(kCaptionColor);
        // Kept 2 x the UI scale wide on screen also where a long name is narrowed.
        StorePanel::outlineForReading(caption);
        caption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        caption->setPosition(size.width / 2, size.height * 0.27f);
        // A long name ("ARTIFACTS") is narrowed to the tab instead of running
        // over its neighbours.
        const float room = size.width * 0.9f, wide = caption->getContentSize().width;
        if (wide > room) caption->setScale(room / wide);
        tab->addChild(caption, 5);

        tabButtons.push_back(tab);
        items.push_back(tab);
    }
    // 0.5 x scale apart, or less where five tabs fill the width already (at
    // 720 wide the gaps pushed the outer tabs a pixel past the edges).
    const float gaps = float(items.size() > 1 ? items.size() - 1 : 1);
    tabGap = std::clamp((W - tabBarSize.width) / gaps, 0.0f, 0.5f * s);
    Menu* menu = Menu::createWithArray(items);
    menu->setName("menuTabs");
    menu->alignItemsHorizontallyWithPadding(tabGap);
    menu->setPosition(W / 2, app->safeArea.origin.y + tabBarSize.height / 2);
    addChild(menu, 2);

    setButton(-1);
    tabsEnabled = true;
}

// A hidden alert marker whose top-right corner is at (right, safe bottom + top).
Sprite* ClickerMarket::addMarker(const std::string& name, float right, float top) {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    Sprite* marker = Sprite::create(AssetPaths::ClickerStore + "alart-icon.png");
    marker->setScale(s);
    marker->setName(name);
    const float markerWidth = marker->getContentSize().width * s;
    marker->setPosition(right - markerWidth / 2, app->safeArea.origin.y + top - markerWidth / 2);
    marker->setVisible(false);
    addChild(marker, 2);
    return marker;
}

void ClickerMarket::loadHeroBuyAlert() {
    const float W = GameApp::sharedApplication()->windowSize.width;
    heroMarker = addMarker("heroMarker", W / 2 + tabSize.height / 2, tabSize.height);
}

void ClickerMarket::loadSeeAllAlert() {
    const float W = GameApp::sharedApplication()->windowSize.width;
    rewardMarker =
        addMarker("rewardMarker", W / 2 - 2 * (tabSize.width + tabGap) + tabBarSize.height / 2, tabBarSize.height);
}

std::string ClickerMarket::getTabCaption(int id) {
    const PanelRow* row = PanelRegistry::find(id);
    return row && row->tabImage ? row->tabCaption : "";
}

StorePanel* ClickerMarket::createTabPanel(int id) {
    const PanelRow* row = PanelRegistry::find(id);
    return row && row->tabImage ? row->create(GameApp::sharedApplication()->screenContext()) : nullptr;
}

// --- tabs and the sliding panel

void ClickerMarket::bttonCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int id = node->getTag();
    const int goal = currentGoal();
    // The tutorial lets only the hero tab through, and only while it asks for the hero page.
    if ((goal == -1 || (id == kHeroList && goal == 2)) && tabsEnabled) setButton(id);
}

void ClickerMarket::showTab(size_t i, bool pressed) {
    MenuItemSprite* tab = tabButtons[i];
    const std::string& normal = pressed ? selectedImages[i] : normalImages[i];
    const std::string& selected = pressed ? normalImages[i] : selectedImages[i];
    auto* shown = dynamic_cast<Sprite*>(tab->getNormalImage());
    if (shown && shown->getTextureFile() == normal) return;
    tab->setNormalImage(Sprite::create(normal));
    tab->setSelectedImage(Sprite::create(selected));
    if (auto* caption = tab->getChildByName<Label*>("lblTab"))
        caption->setTextColor(pressed ? kSelectedCaptionColor : kCaptionColor);
}

void ClickerMarket::setButton(int id) {
    if (id == selectedTab) {
        for (size_t i = 0; i < tabButtons.size(); ++i) showTab(i, false);
        // Nothing is selected: the panel is down or on its way down already.
        if (id == -1) return;
        crossCallBack(nullptr);
        return;
    }
    selectedTab = id;
    for (size_t i = 0; i < tabButtons.size(); ++i) showTab(i, panelIds[i] == id);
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
    if (currentPanel && GameApp::isContainObject(panelNode, currentPanel.get()))
        currentPanel->removeFromParentAndCleanup(true);
    currentPanel.reset();
}

void ClickerMarket::loadSelectedPanel() {
    GameApp* app = GameApp::sharedApplication();
    if (openPanel == -1) {
        tabsEnabled = false;
        slidePanelTo(Vec2(app->windowSize.width / 2, app->safeArea.origin.y + StorePanel::panelHeight() / 2), false);
    } else {
        removeCurrentPanel();
    }
    playClick();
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
    ui::Navigator& nav = GameApp::sharedApplication()->navigator();
    if (shown) nav.showGoalMessage.emit("");
    else nav.hideGoalMessage.emit();
}

void ClickerMarket::crossCallBack(Ref*) {
    // One close at a time; and with nothing open there is nothing to close.
    if (closing) return;
    if (openPanel == -1 && selectedTab == -1) return;
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    closing = true;
    tabsEnabled = false;
    slidePanelTo(Vec2(app->windowSize.width / 2, -StorePanel::panelHeight() / 2 - 50 * s), true);
    playClick();
}

// --- battle bar

void ClickerMarket::loadActiveSkillList() {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    for (SkillButton* button : app->skillButtons)
        if (button) button->removeFromParentAndCleanup(true);
    if (battleBar && GameApp::isContainObject(this, battleBar)) battleBar->removeFromParentAndCleanup(true);
    battleBar = Node::create();
    battleBar->setName("battleBar");
    addChild(battleBar, 0);
    app->skillButtons.clear();

    const std::vector<int> active = SkillData::getActiveSkillList();
    for (size_t i = 0; i < active.size(); ++i) {
        SkillButton* button = SkillButton::create(active[i]);
        if (!button) continue;
        button->setPosition(130 * float(i) * s, 0);
        battleBar->addChild(button);
        app->skillButtons.push_back(button);
    }
    battleBar->setPosition(app->windowSize.width / 2 - 650 * s / 2 + 128 * s / 2, app->safeArea.origin.y + 260 * s);
}

// --- mana

int ClickerMarket::getManaAmount() {
    return readMana(Resources::sharedManager()->getResourceInfo(resource::kMana)->amount);
}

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
    if (!refill.commit()) return;
    updateScoreBar();
}

void ClickerMarket::loadScoreBar(float) {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    const float W = app->windowSize.width;
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kMana);
    const int amount = readMana(row->amount);
    const std::string base = AssetPaths::ResourceBar + "r-" + std::to_string(row->resourceId);

    if (manaBackground) manaBackground->removeFromParentAndCleanup(true);
    if (manaLabel) manaLabel->removeFromParentAndCleanup(true);
    manaBackground = Sprite::create(base + "-progress-bar-bg.png");
    manaBackground->setName("manaBar");
    manaBackground->setScale(s);
    manaBackground->setPosition(W / 2, app->safeArea.origin.y + 160 * s);
    addChild(manaBackground, 0);
    const Size bg = manaBackground->getContentSize();

    manaFill = ProgressTimer::create(Sprite::create(base + "-progress-bar.png"));
    manaFill->setType(ProgressTimer::Type::BAR);
    manaFill->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    manaFill->setPosition(bg.width / 2, bg.height / 2);
    manaFill->setMidpoint(Vec2(0, 0));
    manaFill->setBarChangeRate(Vec2(1, 0));
    manaBackground->addChild(manaFill, 0);
    manaFill->setPercentage(float(amount) / kManaCapacity * 100.0f);

    Sprite* icon = Sprite::create(base + ".png");
    icon->setPosition(bg.width / 2 - 275, bg.height / 2);
    manaBackground->addChild(icon);

    manaLabel = StorePanel::createLabel(row->amount + "/" + std::to_string(kManaCapacity), 20 * s);
    manaLabel->setName("lblMana");
    manaLabel->setDimensions(W, 30 * s);
    manaLabel->setTextColor(Color4B::WHITE);
    StorePanel::outlineForReading(manaLabel);
    manaLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    manaLabel->setPosition(manaBackground->getPosition());
    addChild(manaLabel);
    shownMana = -1;

    // Mana for the time the game was not running. A "ManaTime" ahead of the
    // clock (the device clock was set back) counts as no time at all.
    UserDefault* settings = UserDefault::getInstance();
    const int64_t now = GameApp::getTime();
    const int64_t last = stored::settingsStamp(SettingsKeys::ManaTime, now);
    if (last != 0) {
        const int64_t elapsed = stored::elapsed(last, now);
        const int64_t refilled = std::min<int64_t>(amount + elapsed / kManaPeriodSeconds, kManaCapacity);
        storeMana(int(refilled));
    }
    settings->setInteger64ForKey(SettingsKeys::ManaTime, now);
    schedule([this](float dt) { updateManaValue(dt); }, float(kManaPeriodSeconds), "updateManaValue");
}

void ClickerMarket::updateManaValue(float) {
    const int amount = getManaAmount();
    storeMana(std::min(amount + 1, kManaCapacity));
    UserDefault::getInstance()->setInteger64ForKey(SettingsKeys::ManaTime, GameApp::getTime());
}

void ClickerMarket::showSavedValues() {
    updateScoreBar();
    setHeroBuyAlert();
    setSeeAllAlert();
    if (!currentPanel || closing || openPanel < 0) return;
    removeCurrentPanel();
    StorePanel* panel = createTabPanel(openPanel);
    if (!panel) return;
    currentPanel = panel;
    panelNode->addChild(panel, 1);
}

void ClickerMarket::updateScoreBar() {
    if (!manaLabel || !manaFill) return;
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kMana);
    const std::string text = row->amount + "/" + std::to_string(kManaCapacity);
    if (manaLabel->getString() != text) manaLabel->setString(text);
    const int amount = readMana(row->amount);
    if (amount != shownMana) {
        shownMana = amount;
        manaFill->setPercentage(float(amount) / kManaCapacity * 100.0f);
    }
}

// --- markers

void ClickerMarket::alertIconSchedule(float) {
    setHeroBuyAlert();
    setSeeAllAlert();
}

void ClickerMarket::setHeroBuyAlert() {
    if (currentGoal() != -1 || !heroMarker) return;
    const bool show = HeroData::isSingleBuyPosible();
    if (heroMarker->isVisible() != show) heroMarker->setVisible(show);
}

void ClickerMarket::setSeeAllAlert() {
    if (currentGoal() != -1 || !rewardMarker) return;
    const bool show = AchievementData::isAchievementBucksOk();
    if (rewardMarker->isVisible() != show) rewardMarker->setVisible(show);
}

void ClickerMarket::alertViewCallBack(int, int) {}
