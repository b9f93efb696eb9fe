#pragma once
// The short animation of an artifact purchase: in a window over the dimmed
// artifact tab, the alchemist grows in beside "Brewing..." and brews once; when the brew ends the panel goes and the
// purchase completes (ArtifactList::buyArtifactFinal). Nothing is spent or
// added before that, so a game closed during the brew keeps its points.
#include "engine/Node.h"
#include "engine/Ref.h"
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class ArtifactList;
class SpineObject;

class ArtifactBuyPanel : public StorePanel {
public:
    // The animation the alchemist plays ("animation").
    static constexpr int kBrewAnimation = 16;

    static ArtifactBuyPanel* create(const ui::ScreenContext& ctx, ArtifactList* list);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx, ArtifactList* list);
    void loadAnimation();
    // What the alchemist is doing, beside him.
    void loadCaption();

    bool isFinished() const { return finished; }

protected:
    ArtifactBuyPanel() = default;
    ~ArtifactBuyPanel() override;

private:
    void finish();

    // Kept alive until the purchase completes, even when the market closes meanwhile.
    engine::RefPtr<ArtifactList> artifactList;
    engine::Node* animationHolder = nullptr;
    SpineObject* character = nullptr;
    bool finished = false;
};
