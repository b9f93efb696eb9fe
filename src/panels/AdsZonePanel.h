#pragma once
// The coins offer: a title and a line that say what it is, the amount a
// watched video pays, with cancel and watch.
// A small-window panel: a touch that ends outside it closes it too.
#include "engine/Ref.h"
#include "numbers/BigNumber.h"
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class AdsAnimation;

class AdsZonePanel : public StorePanel {
public:
    static constexpr int kCoinsOffer = 2, kGemsOffer = 3;
    // The offer of the layer that made it (its amount, its video); without
    // one the panel offers nothing to watch.
    static AdsZonePanel* create(const ui::ScreenContext& ctx, int type, AdsAnimation* offers = nullptr);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx, int type, AdsAnimation* offers);
    const char* getKind() const override { return "AdsZonePanel"; }

    engine::Node* loadResourceNodeForScore(int resourceId, const BigNumber& value);
    void loadAllButtons();
    void cancelCallBack(engine::Ref* sender);
    void watchCallBack(engine::Ref* sender);
    int getType() const { return type; }
    // The tutorial's message steps aside while the offer is up: the window
    // would cut it, and it tells the player what to do once the offer goes.
    void onEnter() override;
    void onExit() override;

protected:
    AdsZonePanel() = default;
    int type = kCoinsOffer;
    engine::RefPtr<AdsAnimation> offers;
};
