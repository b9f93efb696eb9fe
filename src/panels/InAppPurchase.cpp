/*
 * Builds a store panel around its centre: a stretched background, a top bar, a plate each for
 * bucks and coins, and a table of two rows, one for coin offers and one for the video reward.
 * Tapping an offer stores its coins and price in the pending members and puts up an alert; the
 * answer comes back through alertViewCallBack, and YES leads to buyCoinFinal, which moves the
 * amounts stored at the tap. Tapping the video button hands the panel to VideoAdsManager as
 * delegate, and the reward arrives later in provideContentForViewAdd. Both paths can outlast the
 * tap, so the panel holds a reference to itself while an alert is up and withdraws as delegate
 * when it is removed.
 */
#include "panels/InAppPurchase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/ZoneHud.h"
#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "engine/TableViewCell.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsWaitPanel.h"
#include "panels/AlertView.h"
#include "panels/ScrollableButton.h"
#include "platform/VideoAdsManager.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {
using CC = ClickerCalculation;

// Set at the end of a successful init and cleared on removal or destruction, but just by the panel
// it points to, so an old panel going away late does not wipe out a newer one.
InAppPurchase* s_open = nullptr;  // the panel on screen, not retained

// The same offers as getCoinsForIndex, in minutes: 1, 10 and 24 hours give 60, 600 and 1440. The
// two must change together, or the button's text and the payout disagree.
const int kMinutes[InAppPurchase::kOfferCount] = {60, 600, 1440};

std::string abbreviated(int resourceId) {
    return CC::getAbbreviationForValue(Resources::sharedManager()->amountOfResource(resourceId));
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json InAppPurchase::dumpSection() {
    nlohmann::json j;
    const InAppPurchase* panel = InAppPurchase::openPanel();
    j["open"] = panel && panel->isShownOnScreen();
    return j;
}

// On success the reference from new is handed to the autorelease pool, so a caller that wants to
// keep the panel must add it to a parent or retain it. A failed init releases it at once.
InAppPurchase* InAppPurchase::create(const ui::ScreenContext& ctx) {
    auto* panel = new InAppPurchase();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

InAppPurchase::~InAppPurchase() {
    if (s_open == this) s_open = nullptr;
}

// init sets s_open before the panel has a parent, so a panel that is built but not yet added
// counts as not open.
InAppPurchase* InAppPurchase::openPanel() { return s_open && s_open->getParent() ? s_open : nullptr; }

int InAppPurchase::getCoinsForIndex(int index) { return index == 2 ? 24 : index == 1 ? 10 : 1; }

std::string InAppPurchase::getBuyBucksForIndex(int index) { return index == 2 ? "500" : index == 1 ? "100" : "10"; }

BigNumber InAppPurchase::coinsForOffer(int index) {
    // An index outside 0 to 2 falls back to the first offer, as in the two functions above, which
    // also keeps the array access in range. With a zone reward of 50 a minute, index 1 pays 50 x
    // 600 = 30000 coins.
    const int minutes = kMinutes[index == 2 ? 2 : index == 1 ? 1 : 0];
    return CC::multiplication(DBZone::getZoneReward(DBZone::getZoneId(), 1, false),
                              CC::getNewVector(std::to_string(minutes)));
}

// The order matters: loadScoreBar places its plates by topBar and cellScale, and loadTableView
// takes its upper edge from the bucks plate. s_open comes last, so a panel whose base init failed
// is never registered.
bool InAppPurchase::init(const ui::ScreenContext& context) {
    if (!StorePanel::init(context)) return false;
    setName("InAppPurchase");
    loadBackGroundClicker();
    colorBackground->setOpacity(0);
    const float s = ctx.frame.scale;

    // Laid out around the centre of the market's panel slot.
    background = Sprite::create(AssetPaths::InAppPurchase + "bg-iap.png");
    // The panel's size, as the market's own background: at the UI scale alone
    // it fell short of a wide window's edges and the market's frame showed
    // around it as a second one.
    const Size art = background->getContentSize();
    // Width and height are stretched separately to fill the panel: art 640 wide on a panel 960
    // wide gets a horizontal scale of 1.5. Art without a size falls back to the UI scale instead
    // of dividing by zero.
    background->setScale(art.width > 0 ? panelSize.width / art.width : s,
                         art.height > 0 ? panelSize.height / art.height : s);
    background->setPosition(Vec2::ZERO);
    addChild(background);
    // Across the window, as the other tabs' headers (StorePanel::loadTopBar).
    topBar = Sprite::create(AssetPaths::InAppPurchase + "bg-header-iap.png");
    topBar->setScale(topBar->getContentSize().width > 0 ? panelSize.width / topBar->getContentSize().width : s, s);
    topBar->setPosition(0, panelSize.height / 2 - px(2) - ctx.px(topBar->getContentSize()).height / 2);
    addChild(topBar, 1);

    // The rows at the UI scale like every other screen, centred in a wider window.
    cellScale = ctx.frame.scale;

    loadScoreBar();
    loadTableView();
    s_open = this;
    return true;
}

// --- the bucks and coins plate

void InAppPurchase::loadScoreBar() {
    // The plate, icon and label come in as references to pointers, so the lambda fills the panel's
    // own members. A side of -1 puts the plate left of the centre, 1 right of it.
    auto makeCell = [&](int resourceId, Sprite*& plate, Sprite*& icon, Label*& label, float side) {
        plate = Sprite::create(AssetPaths::ClickerStore + "bg-resource-cell.png");
        plate->setScale(cellScale);
        const Size shown = cellUnits(plate->getContentSize());
        // Just under the top bar, whose art carries the panel's title.
        const float barBottom = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2;
        // Each plate's inner edge lies 5 units from the centre line. At a cellScale of 2, a plate
        // shown 400 wide has its centre at 10 + 200 = 210 to its side.
        plate->setPosition(side * (cellUnits(5) + shown.width / 2), barBottom - cellUnits(4) - shown.height / 2);
        plate->setName(resourceId == resource::kBucks ? "storeBucksPlate" : "storeCoinsPlate");
        addChild(plate, 2);
        icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resourceId) + ".png");
        icon->setScale(0.5f);
        plate->addChild(icon, 1);
        label = createLabel(abbreviated(resourceId), 24);
        label->setName(resourceId == resource::kBucks ? "lblStoreBucks" : "lblStoreCoins");
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setTextColor(Color4B::WHITE);
        plate->addChild(label, 1);
    };
    makeCell(resource::kBucks, bucksCell, bucksIcon, bucksLabel, -1);
    makeCell(resource::kCoins, coinsCell, coinsIcon, coinsLabel, 1);
    setScorePosition();
    // The plate follows the wallet while the panel is up.
    Resources::sharedManager()->resourceSaved.connect(this, [this](int, const BigNumber&) { updateScoreBar(); });
}

// New text changes a label's width, so the pairs are centred again after the strings are set. The
// label checks let a call pass harmlessly before loadScoreBar has run.
void InAppPurchase::updateScoreBar() {
    if (bucksLabel) bucksLabel->setString(abbreviated(resource::kBucks));
    if (coinsLabel) coinsLabel->setString(abbreviated(resource::kCoins));
    setScorePosition();
}

void InAppPurchase::setScorePosition() {
    auto centre = [](Sprite* plate, Sprite* icon, Label* label) {
        if (!plate || !icon || !label) return;
        const Size box = plate->getContentSize();
        const float iconWidth = icon->getContentSize().width * icon->getScaleX();
        const float labelWidth = label->getContentSize().width;
        // Centres icon, gap of 6 and label as one group, in the plate's own unscaled units. In a
        // box 200 wide with an icon of 40 and a label of 60, left is 100 - 53 = 47, the icon's
        // centre 67 and the label's 123, leaving 47 free on the right too.
        const float left = box.width / 2 - (iconWidth + 6 + labelWidth) / 2;
        icon->setPosition(left + iconWidth / 2, box.height / 2);
        label->setPosition(left + iconWidth + 6 + labelWidth / 2, box.height / 2);
    };
    centre(bucksCell, bucksIcon, bucksLabel);
    centre(coinsCell, coinsIcon, coinsLabel);
}

// --- the table

void InAppPurchase::loadTableView() {
    // From above the tabs up to just under the bucks and coins plates, whose
    // lower half the first row covered.
    const float bottom = -panelSize.height / 2 + px(140);
    float top = panelSize.height / 2 - px(60);
    // The lower of the two limits wins, so the table stays clear of the plates however tall their
    // art is. In a very low panel top can fall below bottom; the max with 0 below then gives an
    // empty table, not a negative height.
    if (bucksCell) top = std::min(top, bucksCell->getBoundingBox().getMinY() - px(4));
    table = TableView::create(this, Size(panelSize.width, std::max(0.0f, top - bottom)));
    table->setName("storeTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    // The panel counts from its centre but the table from its lower left corner, hence the shift
    // by half the width.
    table->setPosition(-panelSize.width / 2, bottom);
    addChild(table, 15);
    table->reloadData();
}

// The row numbers are fixed: 0 is the exchange and 1 the video. A new row needs its own branch in
// tableCellSizeForIndex and in tableCellAtIndex as well.
long InAppPurchase::numberOfCellsInTableView(TableView*) { return 2; }

Size InAppPurchase::tableCellSizeForIndex(TableView*, long row) {
    if (row == 0) return Size(panelSize.width, px(300));
    if (row == 1) return Size(panelSize.width, px(600));
    return Size(panelSize.width, px(250));
}

Size InAppPurchase::cellSizeForTable(TableView*) { return Size(panelSize.width, px(330)); }

TableViewCell* InAppPurchase::tableCellAtIndex(TableView* tableView, long row) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    // A reused cell may have served the other row, so its old buttons and header go before new
    // ones are added.
    cell->removeAllChildrenWithCleanup(true);
    const float W = panelSize.width;
    const Size size = tableCellSizeForIndex(tableView, row);
    cell->setContentSize(size);

    // The tag is how a tap finds its meaning later: buyCoinCallBack reads it as the offer index,
    // and inAppCallBack accepts just 0.
    auto addButton = [&](const std::string& image, int tag, float x, float y, const std::string& name) {
        ScrollableButton* button = createScrollableButton(image);
        button->setTag(tag);
        button->setName(name);
        button->setPosition(x, y);
        cell->addChild(button, 2);
        return button;
    };

    if (row == 0) {
        cell->setName("storeExchangeRow");
        const float y = size.height - px(125) - px(40);
        // The three offers stand px(200) apart around the row's middle, at -1, 0 and +1 steps.
        // Tags count from 0, while image and button names count from 1.
        for (int i = 0; i < kOfferCount; ++i) {
            ScrollableButton* button =
                addButton(AssetPaths::InAppPurchase + "buy-coin-" + std::to_string(i + 1) + ".png", i,
                          W / 2 + float(i - 1) * px(200), y, "btnBuyCoin" + std::to_string(i + 1));
            button->setCallback([this](Ref* sender) { buyCoinCallBack(sender); });
            createClickerButtonUpperText(button, std::to_string(getCoinsForIndex(i)) + "Hr wrap");
            // The price below: a bucks icon and the amount.
            const Size box = button->getContentSize();
            auto* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kBucks) + ".png");
            icon->setScale(px(0.6f));
            icon->setName("btnScoreBarBack");
            Label* price = createLabel(getBuyBucksForIndex(i), px(24));
            price->setName("lblAmountResource");
            price->setTextColor(Color4B::WHITE);
            outlineForReading(price);
            price->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
            const float iconWidth = icon->getContentSize().width * px(0.6f);
            // Icon and price are centred as a pair. With a box of 200, an icon of 30, a gap of 4
            // and a price of 26, the pair is 60 wide and spans 70 to 130: icon centre 85, price
            // centre 117.
            const float pair = iconWidth + px(4) + price->getContentSize().width;
            const float py = box.height / 2 - box.height / 2 + px(28);
            icon->setPosition(box.width / 2 - pair / 2 + iconWidth / 2, py);
            price->setPosition(box.width / 2 - pair / 2 + iconWidth + px(4) + price->getContentSize().width / 2, py);
            button->addChild(icon, 3);
            button->addChild(price, 3);
        }
    } else if (row == 1) {
        cell->setName("storeVideoRow");
        auto* header = Sprite::create(AssetPaths::InAppPurchase + "bg-inapp-header.png");
        const Size img = header->getContentSize();
        // Across the row, at the UI scale in height like the rest of the row.
        const float s = ctx.frame.scale;
        header->setScale(img.width > 0 ? W / img.width : s, s);
        header->setPosition(W / 2, size.height - img.height * s / 2);
        cell->addChild(header, 1);
        ScrollableButton* button = addButton(AssetPaths::InAppPurchase + "iap-1.png", 0, W / 2 - px(200),
                                             size.height - px(125) - px(100), "btnWatchAdsBucks");
        button->setCallback([this](Ref* sender) { inAppCallBack(sender); });
        createClickerButtonUpperText(button, videoReward + " GEMS");
        createClickerButtonLowerText(button, "Watch Ads");
    }
    return cell;
}

// --- the exchange

void InAppPurchase::buyCoinCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int index = node->getTag();
    // Coins and price are fixed here, before the question, so the player gets the amounts the
    // alert names even if the zone's reward changes before the answer.
    pendingCoins = coinsForOffer(index);
    pendingPrice = CC::getNewVector(getBuyBucksForIndex(index));
    AlertView* alert = AlertView::create(ctx, "Buy Coins?",
                                         "Do you want to buy " + CC::getAbbreviationForValue(pendingCoins) +
                                             " Coins for " + CC::getAbbreviationForValue(pendingPrice) + " Gems.",
                                         this);
    if (!alert) return;
    // The order gives the buttons their indices: NO is 0 and YES is 1, the value alertViewCallBack
    // tests for.
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->setTag(kBuyAlertTag);
    // The panel now owns a reference to itself and cannot be destroyed until alertViewCallBack
    // drops it.
    keepForAlert.reset(this);
    alert->show();
}

void InAppPurchase::alertViewCallBack(int tag, int buttonIndex) {
    // The local reference comes first, because dropping keepForAlert may release the last other
    // one while this method still runs. The reset must also come before buyCoinFinal, which sets
    // keepForAlert again for its own alert.
    RefPtr<InAppPurchase> keep(this);
    keepForAlert.reset();
    if (tag == kBuyAlertTag && buttonIndex == 1) buyCoinFinal();
}

bool InAppPurchase::buyCoinFinal() {
    Resources* wallet = Resources::sharedManager();
    // An empty price means no offer has been chosen yet, so there is nothing to buy.
    if (pendingPrice.empty() || !wallet->checkResourceAvailable(resource::kBucks, pendingPrice, true)) return false;
    // The bucks go and the coins come in one change.
    SaveTransaction change;
    wallet->subResource(resource::kBucks, pendingPrice);
    wallet->addResource(resource::kCoins, pendingCoins);
    if (!change.commit()) return false;
    updateScoreBar();
    AlertView* alert =
        AlertView::create(ctx, "Buy Complete", "You got " + CC::getAbbreviationForValue(pendingCoins) + " coins", this);
    // The exchange is already saved at this point, so the result stays true even when no alert can
    // be shown.
    if (!alert) return true;
    alert->addButtonWithTitle("OK");
    alert->setTag(kCompleteAlertTag);
    keepForAlert.reset(this);
    alert->show();
    return true;
}

// --- the free bucks

void InAppPurchase::inAppCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || node->getTag() != 0) return;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // With a video ready, nothing is paid here; the reward waits for the call to
    // provideContentForViewAdd. Without one, the wait panel goes to the HUD, and waitPanel holds a
    // reference to it from before the signal is sent.
    if (ads->isVideoAdsAvailable()) {
        ads->setRunningAdsType(VideoAdsManager::RewardedVideo);
        ads->showVideoAds(this);
        return;
    }
    if (!ctx.nav) return;
    if (AdsWaitPanel* wait = AdsWaitPanel::create(ctx)) {
        waitPanel.reset(wait);
        ctx.nav->showOnHud.emit(wait, 100);
    }
}

// The reward text passed in is ignored: the amount paid is videoReward, the same string the button
// shows.
void InAppPurchase::provideContentForViewAdd(const std::string&) {
    SaveTransaction change;
    Resources::sharedManager()->addResource(resource::kBucks, CC::getNewVector(videoReward));
    // The video was watched: bucks that cannot be saved now come once they can.
    if (!change.commit()) {
        Resources::sharedManager()->payWhenSaved(resource::kBucks, CC::getNewVector(videoReward));
        // Leaves before the alert, so the player is not told of bucks that have not arrived yet.
        return;
    }
    updateScoreBar();
    loadAlert(videoReward);
}

void InAppPurchase::loadAlert(const std::string& amount) {
    AlertView* alert = AlertView::create(ctx, "Reward", "You got " + amount + " Bucks", this);
    if (!alert) return;
    alert->addButtonWithTitle("OK");
    // alertViewCallBack has no action for this tag: OK just ends the panel's hold on itself, as
    // the bucks were paid before the alert.
    alert->setTag(kRewardAlertTag);
    keepForAlert.reset(this);
    alert->show();
}

void InAppPurchase::removeFromParentAndCleanup(bool cleanup) {
    // Leaving the parent may drop the last reference, and the panel must live until the base call
    // returns.
    RefPtr<InAppPurchase> keep(this);
    // A video still playing for this panel pays nobody once it has gone.
    if (VideoAdsManager* ads = VideoAdsManager::existingManager()) ads->withdrawDelegate(this);
    // Not left to the destructor, since keepForAlert or another holder can keep the panel alive
    // long after it has left the screen.
    if (s_open == this) s_open = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}
