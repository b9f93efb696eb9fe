// Frame cost through the SDL software renderer at the 720 x 1280 design size,
// the same work the window's software fallback and the screenshots do:
//   BM_FrameSoftware720x1280   drawing a busy engine-only scene (full-screen
//                              background, stage tiles, a clipped list of rows
//                              with icons, buttons, labels and bars, rotating
//                              coins, a dimmed overlay) into a memory surface
//   BM_GameFrameHeroListUp     the game itself: a whole frame (schedules,
//                              actions, animations, drawing) of the battle with
//                              the hero list raised and every hero's row shown
//   BM_GameDrawHeroListUp      the drawing of that frame alone
// Each also counts the heap allocations of a frame (allocs_per_frame; the
// target for a drawn frame is under 20).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "data/DBResourceInfo.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Png.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlRenderer.h"
#include "panels/ClickerMarket.h"
#include "panels/HeroList.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

struct Art {
    std::string dir;
    std::string background, tile, row, button, icon, coin, bar;

    Art() {
        char pattern[] = "/tmp/tapbattle-bench-XXXXXX";
        dir = std::string(::mkdtemp(pattern)) + "/";
        background = make("bg", 720, 1280, true);
        tile = make("tile", 720, 400, false);
        row = make("row", 680, 130, false);
        button = make("button", 200, 90, false);
        icon = make("icon", 100, 100, false);
        coin = make("coin", 40, 40, false);
        bar = make("bar", 400, 30, true);
    }
    ~Art() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A gradient with a rounded alpha border unless opaque.
    std::string make(const std::string& name, int w, int h, bool opaque) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(size_t(y) * w + x) * 4];
                p[0] = uint8_t(x * 255 / w);
                p[1] = uint8_t(y * 255 / h);
                p[2] = 128;
                const bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
                p[3] = opaque ? 255 : edge ? 0 : 230;
            }
        const std::string path = dir + name + ".png";
        engine::writePng(path, w, h, px);
        return path;
    }
};

// A scene about as busy as the battle with the hero list open.
engine::Scene* busyScene(const Art& art, engine::Label*& counter) {
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* bg = engine::Sprite::create(art.background);
    bg->setPosition(360, 640);
    scene->addChild(bg);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = engine::Sprite::create(art.tile);
        tile->setPosition(360 + i * 720, 640 + i * 370);
        scene->addChild(tile);
    }
    for (int i = 0; i < 10; ++i) {
        engine::Sprite* coin = engine::Sprite::create(art.coin);
        coin->setPosition(200 + i * 30, 700 + (i % 3) * 20);
        coin->setRotation(i * 17.0f);
        scene->addChild(coin, 5);
    }
    engine::Label* coins = engine::Label::createWithTTF("1.25M", kFont, 40, engine::Size(200, 50));
    coins->setPosition(400, 1100);
    counter = coins;
    scene->addChild(coins, 10);
    engine::ProgressTimer* hp = engine::ProgressTimer::create(engine::Sprite::create(art.bar));
    hp->setType(engine::ProgressTimer::Type::BAR);
    hp->setMidpoint({0, 0.5f});
    hp->setBarChangeRate({1, 0});
    hp->setPercentage(60);
    hp->setPosition(360, 1160);
    scene->addChild(hp, 10);

    // The panel: a dim layer, a list of eight visible rows of twelve.
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), 720, 1280);
    scene->addChild(dim, 20);
    engine::ScrollView* list = engine::ScrollView::create(engine::Size(700, 800));
    list->setPosition(10, 150);
    list->setContentSize(engine::Size(700, 12 * 135));
    for (int i = 0; i < 12; ++i) {
        engine::Node* row = engine::Node::create();
        row->setPosition(350, 70 + i * 135);
        engine::Sprite* back = engine::Sprite::create(art.row);
        row->addChild(back);
        engine::Sprite* icon = engine::Sprite::create(art.icon);
        icon->setPosition(-270, 0);
        row->addChild(icon);
        engine::Sprite* button = engine::Sprite::create(art.button);
        button->setPosition(220, 0);
        row->addChild(button);
        engine::Label* name =
            engine::Label::createWithTTF("Hero " + std::to_string(i + 1), kFont, 28, engine::Size(300, 40));
        name->setPosition(-50, 30);
        row->addChild(name);
        engine::Label* level = engine::Label::createWithTTF("Lvl " + std::to_string(10 * i + 3) + "  DPS 4.5K", kFont,
                                                            22, engine::Size(300, 30));
        level->setPosition(-50, -20);
        row->addChild(level);
        engine::Label* price = engine::Label::createWithTTF(
            "12.3K", kFont, 25, engine::Size(200, 90), engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        price->setPosition(220, 0);
        row->addChild(price);
        list->addChild(row, 0, i);
    }
    scene->addChild(list, 21);
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* tab = engine::Sprite::create(art.button);
        tab->setScale(0.7f);
        tab->setPosition(72 + i * 144, 40);
        scene->addChild(tab, 22);
    }
    return scene;
}

void BM_FrameSoftware720x1280(benchmark::State& state) {
    Art art;
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    engine::Label* counter = nullptr;
    engine::Scene* scene = busyScene(art, counter);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);

    std::string error;
    auto canvas = engine::OffscreenCanvas::create(720, 1280, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    director->drawScene(canvas->renderer());  // load images and text once
    int frame = 0;
    const long long before = benchgame::allocations.load();
    for (auto _ : state) {
        // The coin plate's amount changes every few frames, as in a fight.
        if (++frame % 6 == 0) counter->setString(std::to_string(1000 + frame / 6) + "K");
        director->drawScene(canvas->renderer());
    }
    state.counters["allocs_per_frame"] = double(benchgame::allocations.load() - before) / double(state.iterations());
    engine::Director::reset();
}
BENCHMARK(BM_FrameSoftware720x1280)->Unit(benchmark::kMillisecond);

// The game launched once in a scratch data directory, rich enough to list
// every hero, with the hero tab up. Registered after the engine-only scene,
// whose Director::reset() would take the game's scene with it.
std::unique_ptr<engine::OffscreenCanvas> g_canvas;

bool launchGameWithHeroList(std::string& error) {
    static bool launched = false;
    if (launched) return HeroList::getInstance() != nullptr;
    launched = true;
    engine::Director::reset();
    char pattern[] = "/tmp/tapbattle-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({TB_BENCH_ASSETS});
    files->setWritablePath(std::string(pattern) + "/");
    // A player past the first-run tutorial, whose goals would hold the market's tabs shut.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::getInstance()->setIntegerForKey("GoalTutorialIndex", 2);
    engine::Clock::getInstance()->useVirtualTime(1767225600);
    engine::Random::getInstance()->seed(1);
    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(720, 1280);
    engine::Director::getInstance()->setOpenGLView(view);
    engine::Application* app = engine::Application::createRegistered();  // lives as long as the process
    if (!app || !app->applicationDidFinishLaunching()) {
        error = "the game did not start";
        return false;
    }
    auto frames = [](int n) {
        while (n-- > 0) engine::Director::getInstance()->mainLoop(1.0f / 60);
    };
    frames(120);
    DBResourceInfo* coins = Resources::sharedManager()->getResourceInfo(resource::kCoins);
    coins->amount = "1";
    coins->amountExp = "60";
    ClickerMarket* market = ClickerMarket::sharedManager();
    market->bttonCallBack(market->getTabButtons()[2]);
    frames(60);
    g_canvas = engine::OffscreenCanvas::create(720, 1280, &error);
    if (!HeroList::getInstance()) error = "the hero list did not open";
    return g_canvas && HeroList::getInstance();
}

void BM_GameFrameHeroListUp(benchmark::State& state) {
    std::string error;
    if (!launchGameWithHeroList(error)) return state.SkipWithError(error.c_str());
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(g_canvas->renderer());
    director->mainLoop(1.0f / 60);
    const long long before = benchgame::allocations.load();
    for (auto _ : state) director->mainLoop(1.0f / 60);
    state.counters["allocs_per_frame"] = double(benchgame::allocations.load() - before) / double(state.iterations());
    director->setRenderer(nullptr);
}
BENCHMARK(BM_GameFrameHeroListUp)->Unit(benchmark::kMillisecond);

void BM_GameDrawHeroListUp(benchmark::State& state) {
    std::string error;
    if (!launchGameWithHeroList(error)) return state.SkipWithError(error.c_str());
    engine::Director* director = engine::Director::getInstance();
    director->drawScene(g_canvas->renderer());
    const long long before = benchgame::allocations.load();
    for (auto _ : state) director->drawScene(g_canvas->renderer());
    state.counters["allocs_per_frame"] = double(benchgame::allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_GameDrawHeroListUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
