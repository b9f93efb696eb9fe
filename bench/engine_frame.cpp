// Per-frame cost of the headless engine: a scene of N nodes, each running a
// looping action, a share of them with a one-second schedule, on fixed
// 1/60 s frames. The bot needs a typical frame well under 30 us.
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

void buildScene(int nodes) {
    Director::reset();
    auto* view = GLView::create("bench");
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::NO_BORDER);
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    // A few layers of parents, as panels and rows nest in the game.
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % 20 == 0) {
            group = Node::create();
            group->setPosition(float(i % 700), float(i % 1200));
            scene->addChild(group, i % 7);
        }
        Node* n = Sprite::create();
        n->setContentSize(Size(32, 32));
        n->setPosition(float(i % 37), float(i % 53));
        group->addChild(n, i % 3);
        auto* there = MoveBy::create(0.5f + float(i % 5) * 0.1f, Vec2(10, 5));
        auto* back = MoveBy::create(0.5f, Vec2(-10, -5));
        n->runAction(RepeatForever::create(Sequence::create(there, back, nullptr)));
        if (i % 4 == 0)
            n->runAction(
                RepeatForever::create(Sequence::create(FadeTo::create(1, 128), FadeTo::create(1, 255), nullptr)));
        if (i % 10 == 0) n->schedule([](float) {}, 1.0f, "tick");
    }
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60);  // steady state: every action running
}

void BM_HeadlessFrame(benchmark::State& state) {
    buildScene(int(state.range(0)));
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    Director::reset();
}
BENCHMARK(BM_HeadlessFrame)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same with a renderer that draws nothing: the cost of visiting the tree.
void BM_HeadlessFrameVisited(benchmark::State& state) {
    buildScene(int(state.range(0)));
    Director* d = Director::getInstance();
    NullRenderer null;
    d->setRenderer(&null);
    for (auto _ : state) d->mainLoop(1.0f / 60);
    d->setRenderer(nullptr);
    Director::reset();
}
BENCHMARK(BM_HeadlessFrameVisited)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
