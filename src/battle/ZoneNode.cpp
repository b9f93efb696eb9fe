#include "battle/ZoneNode.h"

#include <algorithm>

#include "battle/SpineObject.h"
#include "data/DBZone.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "engine/Assert.h"
#include "engine/Director.h"
#include "game/GameApp.h"

namespace {

// The battle the wallet's hooks reach; cleared when that node goes.
ZoneNode* s_battle = nullptr;

}  // namespace

ZoneNode* ZoneNode::create(const ui::ScreenContext& ctx) {
    auto* node = new ZoneNode(ctx);
    if (node->init()) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

ZoneNode::ZoneNode(const ui::ScreenContext& ctx) {
    view_.host = this;
    view_.ctx = ctx;
}

ZoneNode::~ZoneNode() {
    if (s_battle == this) s_battle = nullptr;
    leaving.emit();
}

ZoneNode* ZoneNode::newest() { return s_battle; }

bool ZoneNode::isGameBattle() const { return view_.ctx.battleActions() == this; }

bool ZoneNode::init() {
    if (!Node::init()) return false;
    TB_ASSERT(view_.ctx.wallet && view_.ctx.nav && view_.ctx.clock && view_.ctx.data,
              "the battle is handed a whole screen context");
    // The frame as the battle lays out in it: the director's size where the
    // context has no window, the whole window where it has no safe area.
    ui::Frame& frame = view_.ctx.frame;
    engine::Size win = frame.window;
    if (win.width <= 0 || win.height <= 0) win = engine::Director::getInstance()->getWinSize();
    engine::Rect safe = frame.safeArea;
    if (safe.size.width <= 0 || safe.size.height <= 0) safe = engine::Rect(0, 0, win.width, win.height);
    view_.W = win.width;
    view_.H = win.height;
    view_.safeTop = safe.origin.y + safe.size.height;
    view_.safeHeight = safe.size.height;
    setContentSize(engine::Size(view_.W, view_.H));

    // The battle hears the wallet until it leaves the scene; only the newest
    // battle answers while an older one is still on its way out.
    s_battle = this;
    Resources* wallet = view_.ctx.wallet;
    wallet->resourceChanged.connect(this, [this](int, const BigNumber&) {
        if (s_battle == this) coins_.updateScoreBar();
    });
    wallet->dpsChanged.connect(this, [this](const BigNumber&) {
        if (s_battle == this) flow_.setIdleAnimationIndex();
    });
    // A change that could not be saved (a kill, a prestige reset) is undone
    // here too: the fight goes back to the saved zone and opponent.
    SaveTransaction::restored().connect(this, [this](bool) { flow_.showSavedPosition(); });

    // A rising number stops below the coin count and below the goal's message.
    numbers_.ceiling = [this](float fallback) {
        float ceiling = coins_.bottom(fallback);
        engine::Rect message;
        view_.ctx.nav->goalMessageArea.emit(message);
        if (message.size.height > 0) ceiling = std::min(ceiling, message.getMinY());
        return ceiling;
    };

    boosts_.loadAutoTapper();
    boosts_.loadMagnet();
    boosts_.loadDoubleCoinsFor5Min();

    flow_.load();

    stage_.loadBackGround(*position_.zone);
    stage_.loadStage(*position_.zone);
    progress_.loadTopInfo(position_);
    flow_.setIdleAnimationIndex();
    cast_.loadHero();
    cast_.startHeroAnimation();
    coins_.loadScoreBar();

    GameApp::playBackgroundMusic();
    return true;
}

void ZoneNode::removeFromParentAndCleanup(bool cleanup) {
    engine::RefPtr<ZoneNode> keep(this);
    input_.stop();
    if (s_battle == this) s_battle = nullptr;
    leaving.emit();
    Node::removeFromParentAndCleanup(cleanup);
}

engine::Node* ZoneNode::heroNode() { return cast_.hero(); }
engine::Node* ZoneNode::opponentNode() { return cast_.opponent(); }

BigNumber ZoneNode::offlineCoins(int64_t elapsedSeconds) {
    return OfflineReplay::total(offlineReplayInput(elapsedSeconds));
}

OfflineReplay::Input ZoneNode::offlineReplayInput(int64_t elapsedSeconds) const {
    OfflineReplay::Input in;
    in.elapsedSeconds = elapsedSeconds;
    in.dps = getDPSValue();
    in.coinsPerKill = getEarnResource();
    in.bossSeconds = getBossTime();
    in.opponentCount = getOpponentCount();
    const int zone = getZoneId();
    in.opponentHp = DBZone::getZoneHp(zone, 0, false);
    in.bossHp = DBZone::getZoneHp(zone, std::max(0, in.opponentCount - 1), true);
    return in;
}
