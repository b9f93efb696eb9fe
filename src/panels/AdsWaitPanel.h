#pragma once
// Shown by a screen that offers a video when none is loaded yet: a title,
// "Wait for ads to load" and what to do, over the dimmed screen. Only its
// close button removes it.
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class AdsWaitPanel : public StorePanel {
public:
    static AdsWaitPanel* create(const ui::ScreenContext& ctx);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);
    void loadInfoText();
    const char* getKind() const override { return "AdsWaitPanel"; }

    // The panels of this kind on the HUD now (dumps, tests).
    static int openCount();

protected:
    AdsWaitPanel() = default;
    ~AdsWaitPanel() override;
};
