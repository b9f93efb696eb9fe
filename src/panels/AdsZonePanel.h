#pragma once
// The coins offer: the amount a watched video pays, with cancel and watch.
// A small-window panel: a touch that ends outside it closes it too.
#include "numbers/BigNumber.h"
#include "panels/StorePanel.h"

class AdsZonePanel : public StorePanel {
public:
    static constexpr int kCoinsOffer = 2, kGemsOffer = 3;
    static AdsZonePanel* create(int type);
    using StorePanel::init;
    bool init(int type);
    const char* getKind() const override { return "AdsZonePanel"; }

    engine::Node* loadResourceNodeForScore(int resourceId, const BigNumber& value);
    void loadAllButtons();
    void cancelCallBack(engine::Ref* sender);
    void watchCallBack(engine::Ref* sender);
    int getType() const { return type; }

protected:
    AdsZonePanel() = default;
    int type = kCoinsOffer;
};
