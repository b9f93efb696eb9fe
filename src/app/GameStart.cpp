// How the engine starts the game: its application factory (the window, the
// script driver, the sim, the tests and the benchmarks all launch through it)
// makes a GameApp whose first scene is the intro screen, and hands the script
// driver the battle screen's dump sections.
#include "app/IntroScene.h"
#include "battle/PanelRegistry.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "game/GameApp.h"

namespace {

[[maybe_unused]] const bool s_registered = [] {
    engine::Application::registerFactory([] {
        // Without $TB_ASSETS the game reads the assets of the build it came from.
        engine::FileUtils::setBuiltAssetsPath(TB_BUILD_ASSETS);
        PanelRegistry::registerDumpSections();
        return new GameApp(IntroScene::createScene);
    });
    return true;
}();

}  // namespace
