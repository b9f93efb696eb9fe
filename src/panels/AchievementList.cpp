/*
 * Shows the achievement list of GameData as table rows and pays out the steps that wait. Each step
 * has a status text: "0" while still open, "1" once its reward waits, "2" after collection. The
 * position in the list is the row index and also the tag of the row's button, so a tap leads
 * straight back to its entry. tableCellAtIndex builds a row's nodes and loadCellInfo fills them by
 * name. A tap runs rewardCollect, which pays through collectReward and then refreshes that one
 * row.
 */
#include "panels/AchievementList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/AchievementData.h"
#include "data/AssetPaths.h"
#include "data/GameData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/TextParse.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "numbers/ClickerCalculation.h"
#include "ui/Widgets.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

// Gives the live list by reference, not a copy, so a position found here holds for as long as the
// list is unchanged. Without a GameData it gives a shared static empty vector, which lets callers
// loop or test the size with no null check; nothing may be added to that vector.
std::vector<AchievementData*>& achievements() {
    static std::vector<AchievementData*> none;
    GameData* data = GameData::current();
    return data ? data->achievementList : none;
}

// Puts the separator before each part but the first: {"2", "1", "0"} becomes "2;1;0", and an empty
// list becomes an empty text.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i];
    return out;
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json AchievementList::dumpSection() {
    // Made as an array from the start, so a dump with no achievements holds [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const AchievementData* a : achievements()) {
        if (!a || !a->info || !a->myAchieve) continue;
        list.push_back(
            {{"achievement_id", a->info->achieveId},
             {"kind", a->info->achieveType},
             {"statuses", a->statuses},
             {"current_value", AchievementData::getCurrentStepValue(a->info->achieveType, a->info->achieveKey)}});
    }
    return list;
}

// Looks for the first "1" and turns it into "2": from {"2", "1", "1"} it pays step 1 and stores
// "2;2;1", and a further call pays step 2. The bounds, null and no-waiting-step returns all come
// before the transaction is opened.
bool AchievementList::collectReward(int index) {
    std::vector<AchievementData*>& list = achievements();
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    AchievementData* a = list[size_t(index)];
    if (!a || !a->myAchieve) return false;
    // A copy is edited, so the statuses the rows read are not touched by this loop or by a commit
    // that fails.
    std::vector<std::string> statuses = a->statuses;
    size_t step = 0;
    while (step < statuses.size() && statuses[step] != "1") ++step;
    if (step == statuses.size()) return false;
    // Rewards are matched to statuses by position. A step beyond the end of the rewards pays "0"
    // and is still marked collected.
    const std::string reward = step < a->rewards.size() ? a->rewards[step] : std::string("0");
    statuses[step] = "2";
    // Opened before the payment and the status write, so that commit() covers both; moving either
    // above this line would take it out of the shared change.
    SaveTransaction change;
    // A reward text that is not made of digits is paid as "0" instead of being handed to the
    // number code.
    Resources::sharedManager()->addResource(resource::kBucks,
                                            CC::getNewVector(textParse::isDigits(reward) ? reward : "0", "0"));
    a->myAchieve->achieveStatus = joined(statuses);
    a->myAchieve->updateDatabase();
    if (!change.commit()) return false;
    // Runs after a successful commit. loadCellInfo reads statuses, not the achieveStatus text
    // written above, so this has to happen before the row is drawn again.
    a->updateAchieveStatus();
    return true;
}

// The table is null until loadTableView has run, hence the test.
void AchievementList::showSavedValues() {
    if (table) table->reloadData();
}

// The new panel leaves here autoreleased, so the caller has to add it to a parent or retain it to
// keep it. If init fails, release() gives up the reference from new and the caller gets null.
AchievementList* AchievementList::create(const ui::ScreenContext& ctx) {
    auto* panel = new AchievementList();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

// The order matters: the base init runs before ctx is read, the top bar is made before the cross
// button is placed on it, and both topBar and cellScale are set before loadTableView, which
// measures with them.
bool AchievementList::init(const ui::ScreenContext& context) {
    if (!StorePanel::init(context)) return false;
    setName("achievementList");
    const float s = ctx.frame.scale;
    const Rect safe = ctx.frame.safeArea;
    panelSize = safe.size;

    background = Sprite::create(AssetPaths::AchievementList + "bg-achievementList.png");
    // The picture is stretched separately in x and y to fill the safe area. The size test below
    // avoids a division by zero when the picture has no size.
    const Size img = background->getContentSize();
    if (img.width > 0 && img.height > 0)
        background->setScale(safe.size.width / img.width, safe.size.height / img.height);
    background->setPosition(safe.origin.x + safe.size.width / 2, safe.origin.y + safe.size.height / 2);
    addChild(background);

    // The header leaves the top-left corner to the HUD's sound button, which
    // stays above every panel: across the whole width it sat on the header's end.
    topBar = Sprite::create(AssetPaths::AchievementList + "bg-header-achievement.png");
    topBar->setName("imgAchievementHeader");
    const Size bar = topBar->getContentSize();
    // It ends where the game's design column ends, so on a wide window it
    // keeps the UI scale and lines up with the rows' right side.
    const float column = 640;
    // Taking one design unit as one pixel: a safe area 1000 wide from 0 has its middle at 500, so
    // the header ends at 820, starts at 252 and is 568 wide. At 640 wide it runs from 72 to 640,
    // again 568. At 600 wide the left limit of 72 wins and it shrinks to 528.
    const float headerRight = std::min(safe.origin.x + safe.size.width, safe.getMidX() + ctx.px(column / 2));
    const float headerLeft =
        std::max(safe.origin.x + ctx.px(kSoundCornerWidth), headerRight - ctx.px(column - kSoundCornerWidth));
    const float headerWidth = headerRight - headerLeft;
    // One factor serves both axes, so the bar's height follows its width; barHeight must therefore
    // be taken after this.
    topBar->setScale(bar.width > 0 ? headerWidth / bar.width : s);
    const float barHeight = bar.height * topBar->getScaleY();
    topBar->setPosition(headerLeft + headerWidth / 2, safe.origin.y + safe.size.height - barHeight / 2);
    addChild(topBar, 1);

    loadCrossButton();
    crossButton->setName("btnCross");
    const Size cross(crossButton->getContentSize().width * crossButton->getScaleX(),
                     crossButton->getContentSize().height * crossButton->getScaleY());
    // The corner is in the panel's coordinates, while the button is placed relative to its menu,
    // so the menu's position is subtracted below.
    const Vec2 corner(headerRight - ctx.px(5) - cross.width / 2, safe.origin.y + safe.size.height - barHeight / 2);
    if (Node* menu = crossButton->getParent()) crossButton->setPosition(corner - menu->getPosition());

    // The rows keep the UI scale, centred: scaled to the window's width they
    // came out larger on a tall phone than the rest of the game.
    cellScale = s;
    loadTableView();
    return true;
}

// The table starts under the top bar, so its first row is not hidden by it.
void AchievementList::loadTableView() {
    const Rect safe = ctx.frame.safeArea;
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    // The view stands on the bottom of the safe area and is shorter than it by the bar and 5
    // units, which leaves that gap under the header.
    table = TableView::create(this, Size(safe.size.width, safe.size.height - barHeight - ctx.px(5)));
    table->setName("achievementTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setPosition(safe.origin.x, safe.origin.y);
    addChild(table, 15);
    table->reloadData();
}

// Counts every entry, even one without info, so that row numbers stay equal to list positions.
long AchievementList::numberOfCellsInTableView(TableView*) { return static_cast<long>(achievements().size()); }

// The height is a fixed 180 units at the UI scale, the same for each row; tableCellAtIndex lays
// out its nodes against this size.
Size AchievementList::cellSizeForTable(TableView* tableView) {
    return Size(tableView->getViewSize().width, 180 * cellScale);
}

Size AchievementList::tableCellSizeForIndex(TableView* tableView, long) { return cellSizeForTable(tableView); }

// Cells are reused for other rows, so the old children are removed and everything is built anew,
// including the tag and the name that carry the row's identity.
TableViewCell* AchievementList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    std::vector<AchievementData*>& list = achievements();
    // The cell has been emptied by now, so a row that cannot be filled comes back blank instead of
    // showing its former achievement.
    if (idx < 0 || idx >= static_cast<long>(list.size()) || !list[size_t(idx)]->info) return cell;
    const AchievementData* a = list[size_t(idx)];
    const float c = cellScale;
    const Size size = cellSizeForTable(tableView);
    const float w = size.width, h = size.height;
    cell->setContentSize(size);
    cell->setName("achievementRow" + std::to_string(a->info->achieveId));

    Sprite* bg = Sprite::create(AssetPaths::AchievementList + "bg-quest-cell.png");
    bg->setName("imgCellBackground");
    bg->setScale(c);
    bg->setPosition(w / 2, h / 2);
    cell->addChild(bg);
    // The card's width on screen. The icon and the button are placed from the card's edges, not
    // the row's, so they stay on it when the row is wider.
    const float bgWidth = bg->getContentSize().width * c;

    Sprite* icon =
        Sprite::create(AssetPaths::Achievement + "achievement-" + std::to_string(a->info->achieveId) + ".png");
    icon->setScale(c);
    icon->setPosition(w / 2 - bgWidth / 2 + 22.5f * c + icon->getContentSize().width * c / 2, h / 2 + 7.5f * c);
    cell->addChild(icon, 1);

    Label* text = createLabel(a->info->achieveTitle, 25 * c);
    text->setName("lblTitle");
    text->setTextColor(Color4B::BLACK);
    text->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    text->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    // The common left edge of title, request, bar and stars: 20 units right of the icon. Their
    // heights are measured down from the row's top at 32, 59, 90 and 130 units of its 180.
    const float textLeft = icon->getPositionX() + icon->getContentSize().width * c / 2 + 20 * c;
    text->setPosition(textLeft, h - 32 * c);
    cell->addChild(text, 1);

    // What the achievement asks for, between its title and its bar.
    Label* asks = createLabel(a->info->achieveText, 20 * c);
    asks->setName("lblAsks");
    asks->setTextColor(Color4B(80, 60, 40, 255));
    asks->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    asks->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    asks->setPosition(textLeft, h - 59 * c);
    cell->addChild(asks, 1);

    Sprite* frame = Sprite::create(AssetPaths::AchievementList + "bg-progress-bar.png");
    frame->setName("imgProgressBar");
    frame->setScale(c);
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    frame->setPosition(textLeft, h - 90 * c);
    cell->addChild(frame, 1);
    ProgressTimer* fill = ProgressTimer::create(Sprite::create(AssetPaths::AchievementList + "progress-bar.png"));
    fill->setName("proTimeProgressBar");
    fill->setType(ProgressTimer::Type::BAR);
    // With the midpoint at x = 0 and a change rate of (1, 0), the bar grows from its left end and
    // keeps its full height.
    fill->setMidpoint(Vec2(0, 0));
    fill->setBarChangeRate(Vec2(1, 0));
    fill->setScale(c);
    // The frame is anchored at its left edge and the fill at its centre, so half the frame's width
    // is added to make them coincide.
    fill->setPosition(textLeft + frame->getContentSize().width * c / 2, frame->getPositionY());
    cell->addChild(fill, 2);
    // How far the player is towards the next step: "3.94K / 1.00M".
    Label* progress = createLabel("", 18 * c);
    progress->setName("lblProgress");
    progress->setTextColor(Color4B::WHITE);
    ui::outlineForReading(progress, ctx.frame);
    progress->setPosition(fill->getPosition());
    cell->addChild(progress, 3);

    MenuItemSprite* collect = createButton(AssetPaths::AchievementList + "btn-reward-collect.png");
    collect->setName("btnRewardCollect");
    collect->setScale(c);
    // rewardCollect reads the list position back from this tag.
    collect->setTag(static_cast<int>(idx));
    collect->setCallback([this](Ref* sender) { rewardCollect(sender); });
    // Shared by the button's menu and the "Complete" label; loadCellInfo shows at most one of
    // them.
    const Vec2 place(w / 2 + bgWidth / 2 - collect->getContentSize().width * c / 2 - 20 * c, h / 2);
    Menu* menu = Menu::create(collect, nullptr);
    menu->setName("menuRewardCollect");
    menu->setPosition(place);
    cell->addChild(menu, 1);

    Label* complete = createLabel("Complete", 30 * c);
    complete->setName("lblComplete");
    // Dark green on the light card: white there could not be read.
    complete->setTextColor(Color4B(30, 110, 40, 255));
    complete->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    complete->setPosition(place);
    cell->addChild(complete, 1);

    // On the button: what it does over the reward it pays, both inside it
    // (the reward alone sat on its top edge and said nothing). They belong to
    // the button, so they show, hide and move with it.
    // They are the button's own children, laid out in its design units; the
    // texts are made at their size on screen and undo the button's scale.
    const Vec2 mid(collect->getContentSize().width / 2, collect->getContentSize().height / 2);
    Label* caption = createLabelWithBold("COLLECT", 22 * c);
    caption->setName("lblCollect");
    caption->setTextColor(Color4B::WHITE);
    ui::outlineForReading(caption, ctx.frame);
    // With c = 1.5 the text is made at size 33, shrunk by 1.5 here and enlarged by 1.5 with the
    // button, so it appears at 33.
    caption->setScale(1 / c);
    caption->setPosition(mid + Vec2(0, 14));
    collect->addChild(caption, 2);
    Sprite* bucks = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kBucks) + ".png");
    bucks->setName("btnScoreBarBack");
    bucks->setScale(0.5f);
    bucks->setPosition(mid + Vec2(-16, -14));
    collect->addChild(bucks, 2);
    Label* amount = createLabel("0", 22 * c);
    amount->setName("lblAmountResource");
    amount->setTextColor(Color4B::WHITE);
    ui::outlineForReading(amount, ctx.frame);
    amount->setScale(1 / c);
    amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    // The bucks picture is drawn at half size, so a quarter of its full width is the distance from
    // its centre to its right edge; 5 units of gap follow.
    amount->setPosition(bucks->getPositionX() + bucks->getContentSize().width / 4 + 5, bucks->getPositionY());
    collect->addChild(amount, 2);

    // Comes last because it finds the nodes by the names given above. Renaming one there without
    // changing it in loadCellInfo leaves that node unfilled, with no error.
    loadCellInfo(cell, static_cast<int>(idx));
    return cell;
}

// Brings a built row up to date without rebuilding it, both on first display and after a
// collection. A null cell or an index outside the list is ignored.
void AchievementList::loadCellInfo(TableViewCell* cell, int index) {
    std::vector<AchievementData*>& list = achievements();
    if (!cell || index < 0 || index >= static_cast<int>(list.size())) return;
    const AchievementData* a = list[size_t(index)];
    const float c = cellScale;
    // The stars are made again on each call, so the former set has to go first or they would pile
    // up on one another.
    if (Node* old = cell->getChildByName("nodeStar")) old->removeFromParentAndCleanup(true);
    Node* stars = Node::create();
    stars->setName("nodeStar");
    cell->addChild(stars, 2);
    Node* frame = cell->getChildByName("imgProgressBar");
    const Vec2 bar = frame ? frame->getPosition() : Vec2::ZERO;
    for (size_t i = 0; i < a->statuses.size(); ++i) {
        Sprite* empty = Sprite::create(AssetPaths::AchievementList + "star-empty.png");
        empty->setScale(c);
        const float starWidth = empty->getContentSize().width * c;
        // With c = 1, a star 30 wide and the bar starting at 100, the centres fall at 115, 150 and
        // 185.
        empty->setPosition(bar.x + starWidth / 2 + float(i) * (starWidth + 5 * c), bar.y - 40 * c);
        stars->addChild(empty);
        Sprite* star = Sprite::create(AssetPaths::AchievementList + "star.png");
        star->setName("imgStar" + std::to_string(i));
        star->setScale(c);
        star->setPosition(empty->getPosition());
        // A step that is reached but not collected ("1") still shows the empty star.
        star->setVisible(a->statuses[i] == "2");
        stars->addChild(star, 1);
    }

    std::string current = "0", target = "0";
    // The bar follows the first step still at "0" and passes over waiting ones: statuses {"2",
    // "1", "0"} with targets {"10", "100", "1000"} measure against "1000".
    for (size_t i = 0; i < a->statuses.size(); ++i) {
        if (a->statuses[i] != "0") continue;
        current = AchievementData::getCurrentStepValue(a->info->achieveType, a->info->achieveKey);
        target = i < a->targets.size() ? a->targets[i] : "0";
        break;
    }
    // With no open step left, both texts keep their starting "0"; the bar is then shown full
    // without asking for a percentage, and its text is hidden.
    const bool allReached = current == "0" && target == "0";
    if (auto* fill = dynamic_cast<ProgressTimer*>(cell->getChildByName("proTimeProgressBar")))
        fill->setPercentage(allReached ? 100.0f : CC::getPercentage(current, target));
    if (auto* progress = dynamic_cast<Label*>(cell->getChildByName("lblProgress"))) {
        progress->setVisible(!allReached);
        if (!allReached)
            progress->setString(CC::getAbbreviationForValue(CC::getValueForText(current)) + " / " +
                                CC::getAbbreviationForValue(CC::getValueForText(target)));
    }

    // The first step not yet collected decides: {"2", "1", "0"} sets waiting to 1, while {"2",
    // "0", "0"} leaves it at -1. allCollected stays true when the loop meets nothing but "2".
    int waiting = -1;
    bool allCollected = true;
    for (size_t i = 0; i < a->statuses.size(); ++i) {
        if (a->statuses[i] == "2") continue;
        allCollected = false;
        if (a->statuses[i] == "1") waiting = static_cast<int>(i);
        break;
    }
    Node* menu = cell->getChildByName("menuRewardCollect");
    Node* collect = menu ? menu->getChildByName("btnRewardCollect") : nullptr;
    auto* amount = collect ? dynamic_cast<Label*>(collect->getChildByName("lblAmountResource")) : nullptr;
    Node* complete = cell->getChildByName("lblComplete");
    const bool show = waiting >= 0;
    if (menu) menu->setVisible(show);
    if (amount) {
        amount->setVisible(show);
        if (show) amount->setString(size_t(waiting) < a->rewards.size() ? a->rewards[size_t(waiting)] : "0");
    }
    // When the next step is still open, neither the button nor this label is shown.
    if (complete) complete->setVisible(!show && allCollected);
}

// A false from collectReward leaves the row as it was. On success this single row is refreshed in
// place, and if another step waits its button stays, now with that step's reward.
void AchievementList::rewardCollect(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int index = node->getTag();
    if (!collectReward(index)) return;
    if (table) loadCellInfo(table->cellAtIndex(index), index);
}
