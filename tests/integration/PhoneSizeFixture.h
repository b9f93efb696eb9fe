// A game played headless at one of the three phone sizes of the render checks
// (the start-up rules give them the UI scales 1.125, 0.75 and 1.5).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "panels/ClickerMarket.h"

struct Window {
    int width, height;
};

inline std::string windowName(const ::testing::TestParamInfo<Window>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

inline auto phoneSizes() { return ::testing::Values(Window{720, 1280}, Window{480, 800}, Window{1080, 1920}); }

class PhoneSizeFixture : public GameFixture, public ::testing::WithParamInterface<Window> {
protected:
    void beforeLaunch() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
    }
    ZoneNode* battle() const { return game()->battleNode; }
    ClickerMarket* market() const { return ClickerMarket::sharedManager(); }
};
