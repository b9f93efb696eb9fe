#pragma once
// A clean engine for each test: a fresh director with a running scene, a
// temporary data directory and an empty settings store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        char tmpl[] = "/tmp/tb-engine-test-XXXXXX";
        dataDir = mkdtemp(tmpl);
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        engine::UserDefault::destroyInstance();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(720, 1280);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::NO_BORDER);
        director()->setOpenGLView(view);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::reset();
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dataDir);
    }

public:
    static engine::Director* director() { return engine::Director::getInstance(); }

protected:
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }
    std::string dataDir;
    engine::Scene* scene = nullptr;
};

// The Liberation font every Debian machine of ours has.
inline const char* kTestFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
