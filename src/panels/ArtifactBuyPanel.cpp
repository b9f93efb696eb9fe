/*
 * Plays a short scene between the request for an artifact and the completion of its purchase.
 * create() builds the panel with a holder node and a character in it; the holder grows from
 * nothing, then the character's animation starts, and its completion calls finish(), which removes
 * the panel and tells the list to go on. If the character can't be created, finish() follows the
 * growth directly, so the purchase does not depend on the animation.
 */
#include "panels/ArtifactBuyPanel.h"

#include "battle/SpineObject.h"
#include "data/AssetPaths.h"
#include "engine/Actions.h"
#include "game/GameApp.h"
#include "panels/ArtifactList.h"

using namespace engine;

ArtifactBuyPanel* ArtifactBuyPanel::create(ArtifactList* list) {
    auto* panel = new ArtifactBuyPanel();
    if (panel->init(list)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

ArtifactBuyPanel::~ArtifactBuyPanel() = default;

bool ArtifactBuyPanel::init(ArtifactList* list) {
    if (!StorePanel::init()) return false;
    setName("artifactBuyPanel");
    artifactList = list;
    loadBackGround(AssetPaths::ArtifactList + "bg-buy-artifact.png");
    loadAnimation();
    return true;
}

void ArtifactBuyPanel::loadAnimation() {
    const float s = application ? application->scale : 1.0f;
    const Size size = getContentSize();
    animationHolder = Node::create();
    animationHolder->setName("nodeBuyAnimation");
    animationHolder->setPosition(size.width / 2, size.height / 2 - 300 * s);
    addChild(animationHolder, 2);
    character =
        SpineObject::create(GameApp::sharedApplication()->screenContext(), AssetPaths::ArtifactList + "alchamey", 0.6f);
    if (character) {
        character->setName("alchamey");
        animationHolder->addChild(character);
        // Set before the animation is started, so its end can't be missed.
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
    // The purchase must complete once, however often the listener reports a completion.
    if (finished) return;
    finished = true;
    // The panel leaves first; the list it belongs to completes the purchase
    // (and shows it when it is still on screen).
    RefPtr<ArtifactBuyPanel> keep(this);
    // A local reference keeps the list alive through the removal and the call after it. With a
    // null list the panel only closes.
    RefPtr<ArtifactList> list = artifactList;
    removeFromParentAndCleanup(true);
    if (list) list->buyArtifactFinal();
}
