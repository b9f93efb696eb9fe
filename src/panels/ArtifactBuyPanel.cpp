#include "panels/ArtifactBuyPanel.h"

#include "battle/SpineObject.h"
#include "data/AssetPaths.h"
#include "engine/Actions.h"
#include "panels/ArtifactList.h"
#include "ui/Widgets.h"

using namespace engine;

ArtifactBuyPanel* ArtifactBuyPanel::create(const ui::ScreenContext& ctx, ArtifactList* list) {
    auto* panel = new ArtifactBuyPanel();
    if (panel->init(ctx, list)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

ArtifactBuyPanel::~ArtifactBuyPanel() = default;

bool ArtifactBuyPanel::init(const ui::ScreenContext& context, ArtifactList* list) {
    if (!StorePanel::init(context)) return false;
    setName("artifactBuyPanel");
    artifactList = list;
    // A window over the dimmed tab, with the alchemist at its left and what
    // he is doing beside him (stretched over the whole screen, the banner
    // art was a purple wall with a small figure and no word).
    loadSmallBackground(AssetPaths::ArtifactList + "bg-buy-artifact.png");
    background->setName("imgBuyArtifact");
    loadCaption();
    loadAnimation();
    return true;
}

void ArtifactBuyPanel::loadCaption() {
    const Vec2 centre = background->getPosition();
    Label* caption = createLabelWithBold("Brewing...", ctx.px(34));
    caption->setName("lblBrewing");
    caption->setTextColor(Color4B::WHITE);
    ui::outlineForReading(caption, ctx.frame);
    caption->setPosition(centre + ctx.px(95, 30));
    addChild(caption, 2);
    Label* line = createLabel("A new artifact is on its way", ctx.px(24));
    line->setName("lblBrewingInfo");
    line->setTextColor(Color4B::WHITE);
    line->setDimensions(ctx.px(300), 0);
    line->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    ui::outlineForReading(line, ctx.frame);
    line->setPosition(centre + ctx.px(95, -25));
    addChild(line, 2);
}

void ArtifactBuyPanel::loadAnimation() {
    // Standing on the window's lower edge at its left: at this size the
    // figure is 198 units tall, inside the window's 240.
    animationHolder = Node::create();
    animationHolder->setName("nodeBuyAnimation");
    animationHolder->setPosition(background->getPosition() + ctx.px(-170, -105));
    addChild(animationHolder, 2);
    character = SpineObject::create(ctx, AssetPaths::ArtifactList + "alchamey", 0.45f);
    if (character) {
        character->setName("alchamey");
        animationHolder->addChild(character);
        character->setCompleteListener([this](TrackEntry*) { finish(); });
    }
    animationHolder->setScale(0);
    animationHolder->runAction(Sequence::create(ScaleTo::create(0.25f, 1.0f), CallFunc::create([this] {
                                                    if (character) {
                                                        character->startAnimation(kBrewAnimation, false);
                                                    } else {
                                                        finish();
                                                    }
                                                }),
                                                nullptr));
}

void ArtifactBuyPanel::finish() {
    if (finished) return;
    finished = true;
    // The panel leaves first; the list it belongs to completes the purchase
    // (and shows it when it is still on screen).
    RefPtr<ArtifactBuyPanel> keep(this);
    RefPtr<ArtifactList> list = artifactList;
    removeFromParentAndCleanup(true);
    if (list) list->buyArtifactFinal();
}
