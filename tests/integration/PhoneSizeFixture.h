// A game played headless at one of the three phone sizes of the render checks
// (the start-up rules give them the UI scales 1.125, 0.75 and 1.5).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "panels/ClickerMarket.h"

struct Window {
    int width, height;
    double uiScale;  // what the start-up rules give this window
};

inline std::string sizeName(const Window& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }
inline std::string windowName(const ::testing::TestParamInfo<Window>& info) { return sizeName(info.param); }

inline const Window kPhoneSizes[] = {{720, 1280, 1.125}, {480, 800, 0.75}, {1080, 1920, 1.5}};
inline auto phoneSizes() { return ::testing::ValuesIn(kPhoneSizes); }

class PhoneSizeFixture : public GameFixture, public ::testing::WithParamInterface<Window> {
protected:
    void beforeLaunch() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
    }
    ZoneNode* battle() const { return game()->battleNode; }
    ClickerMarket* market() const { return ClickerMarket::sharedManager(); }
    // Starts again as after a kill, with `prepare` done to the save first.
    void restartWith(const std::function<void()>& prepare) {
        prepare();
        relaunch();
        ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted() && battle()->isTapReady(); }, 3.0))
            << "the fight did not start";
        advance(0.5);
    }
};
