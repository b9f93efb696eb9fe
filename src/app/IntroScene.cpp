/*
 * Shows one stretched picture over black and hands over to the game scene from a timer. The data
 * loading runs inside init, so createScene returns only when it is done. The 0.25 second callback
 * then fires once, builds the game scene and fades to it.
 */
#include "app/IntroScene.h"

#include "app/GameScene.h"
#include "data/AssetPaths.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "game/GameApp.h"

engine::Scene* IntroScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height));
    if (IntroScene* intro = IntroScene::create()) scene->addChild(intro);
    return scene;
}

IntroScene* IntroScene::create() {
    auto* node = new IntroScene();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool IntroScene::init() {
    if (!engine::Node::init()) return false;
    setName("IntroScene");
    // Must be set before loadIntroScene, which scales and centres the picture by it.
    windowSize = engine::Director::getInstance()->getVisibleSize();
    introImages = {AssetPaths::IntroScene + "bg-intro-scene-" + std::to_string(1) + ".jpg"};
    loadIntroScene();

    GameApp* app = GameApp::sharedApplication();
    if (app) {
        app->initVariable();
        app->loadAllData();
    }
    schedule([this](float dt) { updateIntroScene(dt); }, 0.25f, "updateIntroScene");
    return true;
}

// Removes the picked entry, so no picture repeats until the list is empty; after that the fixed
// name is returned. With a single entry the index is 0 and the list is empty after the first call.
std::string IntroScene::getStrIntroImage() {
    if (introImages.empty()) return AssetPaths::IntroScene + "bg-intro-scene-1.jpg";
    const size_t index = engine::Random::getInstance()->next() % introImages.size();
    std::string picked = introImages[index];
    introImages.erase(introImages.begin() + static_cast<long>(index));
    return picked;
}

void IntroScene::loadIntroScene() {
    introImage = engine::Sprite::create(getStrIntroImage());
    if (introImage == nullptr) return;
    introImage->setName("IntroImage");
    // Stretched to the whole window, whatever the picture's proportions.
    const engine::Size picture = introImage->getContentSize();
    if (picture.width > 0 && picture.height > 0)
        introImage->setScale(windowSize.width / picture.width, windowSize.height / picture.height);
    introImage->setPosition(windowSize.width / 2, windowSize.height / 2);
    addChild(introImage);
}

void IntroScene::updateIntroScene(float) {
    // Stops the repeating timer first, as another tick would build a second game scene. If create
    // gives none, the intro stays on screen.
    unscheduleAllCallbacks();
    engine::Scene* game = gamescene::create();
    if (game == nullptr) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.02f, game));
}
