#include "battle/ZoneHud.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "battle/PanelRegistry.h"
#include "data/AssetPaths.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/AlertViewDelegate.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/OfflineEarning.h"
#include "panels/SkillButton.h"
#include "panels/StorePanel.h"
#include "panels/VorxScoreBar.h"
#include "ui/Widgets.h"

namespace {
ZoneHud* s_hud = nullptr;  // retained for the whole run

const char* const kSoundOn = "btn-music-on.png";
constexpr int kHudButtonZ = 5;
constexpr int kOfflineEarningZ = 2;
const char* const kSoundOff = "btn-music-off.png";

// The wallet's refusals become the "Can't Purchase!" alert, whose BUY opens
// the store. The answer outlives any HUD (an alert may stay on the running
// scene while no HUD is shown), so it belongs to no node.
constexpr int kCantPurchaseTag = 1;
struct CantPurchaseAnswer : AlertViewDelegate {
    void alertViewCallBack(int tag, int buttonIndex) override {
        if (tag == kCantPurchaseTag && buttonIndex == 0 && s_hud) s_hud->loadStorePanel(ZoneHud::kStorePanel);
    }
};
CantPurchaseAnswer s_cantPurchaseAnswer;

void showCantPurchase(int, const BigNumber&) {
    if (!s_hud) return;
    AlertView* alert = AlertView::create(s_hud->context(), "Can't Purchase!",
                                         "You do not have enough resource to buy this item.", &s_cantPurchaseAnswer);
    if (alert == nullptr) return;
    alert->addButtonWithTitle("BUY");
    alert->addButtonWithTitle("LATER");
    alert->setTag(kCantPurchaseTag);
    alert->show();
}

// Set while a HUD exists (the refusals), and from the first HUD on (the
// score bar follows every saved wallet row).
engine::SignalKey s_refusalListener = 0;
engine::SignalKey s_scoreBarListener = 0;
engine::SignalKey s_restoredListener = 0;
bool s_rowsRead = false;  // a change put back since the HUD last showed the saved values wrote rows
engine::SignalKey s_problemListener = 0;

constexpr int kSaveNoticeZ = 900;  // over the market and its panels, under alerts
constexpr float kSaveNoticeSeconds = 8;
const char* const kSaveNoticeName = "saveNotice";
const char* const kShowSavedKey = "showSavedValues";

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json ZoneHud::dumpSection() {
    engine::Label* notice = s_hud ? s_hud->getSaveNotice() : nullptr;
    return nlohmann::json{{"problem", SaveTransaction::currentProblem()},
                          {"notice", notice ? notice->getString() : ""}};
}

ZoneHud* ZoneHud::sharedManager() { return s_hud; }

ZoneHud* ZoneHud::sharedManager(const ui::ScreenContext& ctx) {
    if (!s_hud) {
        auto* hud = new ZoneHud();
        s_hud = hud;  // set first: panels built during init may ask for the HUD
        if (!hud->init(ctx)) {
            s_hud = nullptr;
            hud->release();
            return nullptr;
        }
    }
    return s_hud;
}

bool ZoneHud::hasInstance() { return s_hud != nullptr; }

void ZoneHud::destroyInstance() {
    if (!s_hud) return;
    ZoneHud* hud = s_hud;
    s_hud = nullptr;
    Resources::sharedManager()->purchaseRefused.disconnect(s_refusalListener);
    s_refusalListener = 0;
    SaveTransaction::restored().disconnect(s_restoredListener);
    s_restoredListener = 0;
    SaveTransaction::problem().disconnect(s_problemListener);
    s_problemListener = 0;
    AlertView::hostProvider = nullptr;
    if (hud->getParent()) hud->removeFromParent();
    hud->release();
}

bool ZoneHud::init() { return init(ctx); }

bool ZoneHud::init(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    setContentSize(ctx.frame.window);

    Resources* wallet = ctx.wallet ? ctx.wallet : Resources::sharedManager();
    wallet->purchaseRefused.disconnect(s_refusalListener);
    s_refusalListener = wallet->purchaseRefused.connect(showCantPurchase);
    listenToNavigator();
    SaveTransaction::restored().disconnect(s_restoredListener);
    s_restoredListener = SaveTransaction::restored().connect([](bool rowsRead) {
        s_rowsRead = s_rowsRead || rowsRead;
        if (s_hud)
            s_hud->scheduleOnce(
                [](float) {
                    if (s_hud) s_hud->showSavedValues(std::exchange(s_rowsRead, false));
                },
                0, kShowSavedKey);
    });
    SaveTransaction::problem().disconnect(s_problemListener);
    s_problemListener = SaveTransaction::problem().connect([](const std::string& reason) {
        if (s_hud) s_hud->showSaveProblem(reason);
    });
    wallet->resourceSaved.disconnect(s_scoreBarListener);
    s_scoreBarListener =
        wallet->resourceSaved.connect([](int, const BigNumber&) { VorxScoreBar::sharedManager()->updateScoreBar(); });
    // Alerts go on the HUD, above the market and every open panel; while the
    // HUD is not on screen they fall back to the running scene.
    AlertView::hostProvider = []() -> engine::Node* { return s_hud && s_hud->getParent() ? s_hud : nullptr; };
    VorxScoreBar* scoreBar = VorxScoreBar::sharedManager();
    if (scoreBar->getParent()) scoreBar->removeFromParent();
    addChild(scoreBar);

    market = ClickerMarket::sharedManager(ctx);
    if (market) {
        if (market->getParent()) market->removeFromParent();
        addChild(market.get(), 1);
    }
    loadOfflineEarning(true);
    loadSound();
    return true;
}

void ZoneHud::listenToNavigator() {
    if (!ctx.nav) return;
    // Connected with the HUD as owner: a HUD that goes takes its answers along.
    ctx.nav->openPanel.connect(this, [this](int id) { loadStorePanel(id); });
    ctx.nav->closePanelsOverMarket.connect(this, [this] { closePanelsOverTheMarket(); });
    ctx.nav->showOnHud.connect(this, [this](engine::Node* node, int z) {
        if (!node) return;
        if (node->getParent()) node->removeFromParent();
        addChild(node, z);
    });
}

void ZoneHud::loadOfflineEarning(bool startGame) {
    OfflineEarning* earning = OfflineEarning::sharedManager(ctx);
    if (!earning) return;
    earning->setStartGame(startGame);
    if (earning->getParent() == this) {
        earning->updateOffineEarning();
        return;
    }
    if (earning->getParent()) earning->removeFromParent();
    // Above the goal's message and hand, which come after it: the panel's
    // dimming covers the battle screen, the tutorial included.
    addChild(earning, kOfflineEarningZ);
    // Nothing to collect: the panel goes at once, and its going starts the fight.
    if (ClickerCalculation::isNumberZero(earning->getTotal())) earning->removeFromParentAndCleanup(true);
}

void ZoneHud::loadSound() {
    const engine::Rect safe = ctx.frame.safeArea;
    const float safeTop = safe.origin.y + safe.size.height;

    soundButton = ui::createButton(AssetPaths::ClickerButton + kSoundOn);
    soundButton->setScale(ctx.frame.scale);
    soundButton->setTag(0);
    soundButton->setName("soundButton");
    soundButton->setCallback([this](engine::Ref* sender) { soundCallBack(sender); });
    auto* menu = engine::Menu::create(soundButton, nullptr);
    menu->alignItemsHorizontallyWithPadding(0);
    const engine::Size size = ctx.px(soundButton->getContentSize());
    menu->setPosition(px(2.5f) + size.width / 2, safeTop - size.height / 2 - px(2.5f));
    // Above the market and the panels it and the HUD open (z-order 1): their
    // full-screen touch guards must not take the HUD's own button. Alerts
    // (z-order 1000) still cover it.
    addChild(menu, kHudButtonZ);
    setSoundButton();
}

void ZoneHud::soundCallBack(engine::Ref*) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(SettingsKeys::SoundVaule, !settings->getBoolForKey(SettingsKeys::SoundVaule, false));
    setSoundButton();
}

void ZoneHud::setSoundButton() {
    const bool muted = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::SoundVaule, false);
    const std::string image = AssetPaths::ClickerButton + (muted ? kSoundOff : kSoundOn);
    if (soundButton) {
        soundButton->setNormalImage(engine::Sprite::create(image));
        auto* selected = engine::Sprite::create(image);
        selected->setColor(engine::Color3B::GRAY);
        soundButton->setSelectedImage(selected);
    }
    // Music and effects keep playing, silenced; the audio engine's volumes run 0 to 1.
    auto* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(muted ? 0.0f : 1.0f);
    audio->setEffectsVolume(muted ? 0.001f : 1.0f);
}

void ZoneHud::loadStorePanel(int id) {
    const PanelRow* row = PanelRegistry::find(id);
    if (!row) return;
    switch (row->onHud) {
        case PanelRow::OnHud::Nothing:
            return;
        case PanelRow::OnHud::Over:
            if (StorePanel* panel = row->create(ctx)) addChild(panel, 1);
            return;
        case PanelRow::OnHud::OpenTab:
            // A tab of the market opens there, with the market's close.
            if (market && market->getSelectedTab() != id) market->setButton(id);
            closePanelsOverTheMarket();
            return;
    }
}

void ZoneHud::closePanelsOverTheMarket() {
    // The panel that asked for the store (a skill's or a hero's upgrades)
    // stands over the market and would hide the store until closed by hand.
    // The offline earnings stay: their going starts the fight.
    std::vector<StorePanel*> over;
    for (engine::Node* child : getChildren())
        if (auto* panel = dynamic_cast<StorePanel*>(child); panel && !dynamic_cast<OfflineEarning*>(panel))
            over.push_back(panel);
    for (StorePanel* panel : over) panel->crossCallBack(nullptr);
}

void ZoneHud::showSavedValues(bool rowsRead) {
    if (goal_ && goal_->getParent() == this) goal_->finAllGoal();
    // A change of settings alone moved nothing the panels show from the rows
    // (and a panel built again might try it again at once).
    if (!rowsRead) return;
    VorxScoreBar::sharedManager()->updateScoreBar();
    if (market) market->showSavedValues();
    SkillButton::showSavedStates();
    std::vector<engine::RefPtr<StorePanel>> panels;
    for (engine::Node* child : getChildren())
        if (auto* panel = dynamic_cast<StorePanel*>(child)) panels.emplace_back(panel);
    for (const auto& panel : panels) panel->showSavedValues();
}

void ZoneHud::showSaveProblem(const std::string& reason) {
    if (engine::Node* old = getChildByName(kSaveNoticeName)) old->removeFromParentAndCleanup(true);
    if (reason.empty()) return;
    const engine::Size win = getContentSize();
    const engine::Rect safe = ctx.frame.safeArea;
    // A band across the screen below the zone bar and the coin count, where
    // the player looks; it goes by itself, and at once when a save lands.
    const float height = px(130);
    auto* band = engine::LayerColor::create(engine::Color4B(120, 0, 0, 220), win.width, height);
    band->setName(kSaveNoticeName);
    band->setPosition(0, safe.origin.y + safe.size.height - px(330) - height / 2);
    engine::Label* text =
        ui::createLabel("The game could not save: " + reason + ".\nYour last change was undone.", px(30));
    text->setName("lblSaveNotice");
    text->setDimensions(win.width - px(40), height);
    text->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    text->setTextColor(engine::Color4B::WHITE);
    text->setPosition(win.width / 2, height / 2);
    band->addChild(text);
    addChild(band, kSaveNoticeZ);
    band->runAction(
        engine::Sequence::create(engine::DelayTime::create(kSaveNoticeSeconds), engine::RemoveSelf::create(), nullptr));
}

engine::Label* ZoneHud::getSaveNotice() const {
    engine::Node* band = getChildByName(kSaveNoticeName);
    return band ? dynamic_cast<engine::Label*>(band->getChildByName("lblSaveNotice")) : nullptr;
}

void ZoneHud::startGoal() {
    if (goal_ && goal_->getParent() == this) return;
    goal_ = Goal::create(ctx);
    if (goal_) addChild(goal_.get());
}
