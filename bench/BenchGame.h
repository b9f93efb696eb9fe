#pragma once
// What the benchmarks of the whole game share: a count of every heap
// allocation of the program, and the game launched once, headless, in a
// scratch data directory that goes when the program ends.
//
// Include it from the one source file of a benchmark program: it replaces the
// global operator new and delete, which a program may do only once.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"

namespace benchgame {
inline std::atomic<long long> allocations{0};
}

// Every allocation of the program is counted; the pair below replaces the global one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    benchgame::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace benchgame {

inline engine::Application* app = nullptr;
inline std::string dataDir;

inline void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

inline bool isLaunched() { return app != nullptr; }

// Removes the scratch data directory.
inline void removeDataDir() {
    std::error_code ignored;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
}

// Launches the game on first use: the built assets, a scratch data directory
// in memory (/dev/shm; removed when the program ends), the virtual wall clock at 2026-01-01,
// seed 1, a 720 x 1280 view. Later calls do nothing. False when the game
// could not start.
inline bool launch() {
    if (app) return true;
    // In memory where the system has it: a benchmark of the game measures the
    // game's work, not the disk's syncs (bench/persistence.cpp measures those).
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = parent + "/tapbattle-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    dataDir = pattern + "/";
    static const bool removedAtExit = std::atexit([] { removeDataDir(); }) == 0;
    (void)removedAtExit;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({TB_BENCH_ASSETS});
    files->setWritablePath(dataDir);
    // A player past the first-run tutorial, whose goals would hold the market's tabs shut.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::getInstance()->setIntegerForKey("GoalTutorialIndex", 2);
    engine::Clock::getInstance()->useVirtualTime(1767225600);
    engine::Random::getInstance()->seed(1);
    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(720, 1280);
    engine::Director::getInstance()->setOpenGLView(view);
    app = engine::Application::createRegistered();
    if (!app) return false;
    app->applicationDidFinishLaunching();
    return true;
}

}  // namespace benchgame
