#pragma once
// The first screen: one full-window picture while the game data is loaded a
// second time, then the game scene replaces it.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class IntroScene : public engine::Node {
public:
    // A black layer of window size with the intro node above it.
    static engine::Scene* createScene();
    static IntroScene* create();
    bool init() override;

    void loadIntroScene();
    std::string getStrIntroImage();
    void updateIntroScene(float dt);

    const char* getKind() const override { return "IntroScene"; }

protected:
    IntroScene() = default;

private:
    engine::Size windowSize;
    std::vector<std::string> introImages;  // not yet shown
    engine::Sprite* introImage = nullptr;
};
