// tapbattle play: the desktop game in a window, the mouse as the finger.
// With --screenshot it plays a few seconds of game time without a window
// (SDL's software renderer into memory), writes a PNG of the frame the window
// would show, and exits.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/DataFolderLock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Png.h"
#include "engine/Scene.h"
#include "engine/sdl/QuietStderr.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudioEngine.h"
#include "engine/sdl/SdlGLView.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

constexpr const char* kName = "play";

struct PlayOptions {
    LaunchOptions launch;
    int width = 720, height = 1280;
    std::string screenshot;
    double after = 2.0;
    bool afterGiven = false;
};

void printHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle [play] [--window WxH] [--data-dir DIR] [--assets DIR]",
                  "tapbattle [play] --screenshot FILE [--after SECONDS] [--window WxH] [--data-dir DIR]"};
    help.about =
        "Plays the game in a window; the mouse is the finger. Closing the window quits,\n"
        "minimising it sends the game to the background.\n";
    help.tables.push_back({"Options",
                           {{"--window WxH",
                             "the game's frame in pixels, each side 64 to 8192 (default\n"
                             "720x1280, portrait); a smaller screen shows it scaled down"},
                            {"--data-dir DIR",
                             "where the settings and the player database live (default\n"
                             "$XDG_DATA_HOME/tapbattle, else ~/.local/share/tapbattle);\n"
                             "with --screenshot only when named: else a throwaway folder"},
                            {"--assets DIR", "read the game's assets from DIR first"},
                            {"--screenshot FILE",
                             "play without showing a window, write a PNG of what the\n"
                             "window shows after --after seconds of game time, exit"},
                            {"--after SECONDS", "game time before the screenshot (default 2)"},
                            {"--help", "this text"}}});
    help.notes = "Exit status: 0 done, 1 no window could open or the game did not start, 2 bad usage.\n";
    tb::cli::printHelp(help, std::cout);
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && out >= 0 && out <= 24 * 3600;
}

// 0 when the options are good, else the exit status (help printed: -1).
int parse(std::vector<std::string> args, PlayOptions& o) {
    std::string error;
    for (const std::string& a : args)
        if (tb::cli::isHelpFlag(a)) {
            printHelp();
            return -1;
        }
    if (!o.launch.parse(args, error)) return tb::cli::usageError(kName, error);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--window") {
            if (!hasValue || !parseWindowSize(args[i + 1], o.width, o.height))
                return tb::cli::usageError(kName, windowSizeError());
            ++i;
        } else if (a == "--screenshot") {
            if (!hasValue || args[i + 1].empty()) return tb::cli::usageError(kName, "--screenshot needs a FILE");
            o.screenshot = args[++i];
        } else if (a == "--after") {
            if (!hasValue || !parseSeconds(args[i + 1], o.after))
                return tb::cli::usageError(kName, "--after needs SECONDS of game time (0 to 86400)");
            o.afterGiven = true;
            ++i;
        } else {
            return tb::cli::usageError(kName, "unknown argument '" + a + "'");
        }
    }
    if (o.afterGiven && o.screenshot.empty()) return tb::cli::usageError(kName, "--after goes with --screenshot");
    return 0;
}

// The game from the registered factory, or an empty scene when the build has none.
std::unique_ptr<engine::Application> launch() {
    std::unique_ptr<engine::Application> app(engine::Application::createRegistered());
    if (app) {
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) return nullptr;
        return app;
    }
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    return nullptr;
}

// SDL's video start-up tries several display libraries, which print their
// own complaints (an invalid XDG_RUNTIME_DIR, a missing display); the game
// says what failed itself.
bool startVideo() {
    engine::QuietStderr quiet;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

int playScreenshot(const PlayOptions& o) {
    // The software renderer draws into memory, as the hidden window's would:
    // the same pixels without starting a video driver, which would load a
    // display and GL stack that a picture never uses.
    std::string error;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // smooth scaling, as in the window
    std::unique_ptr<engine::OffscreenCanvas> canvas = engine::OffscreenCanvas::create(o.width, o.height, &error, true);
    if (!canvas) {
        std::cerr << "tapbattle play: " << error << "\n";
        return 1;
    }
    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(float(o.width), float(o.height));
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    auto app = launch();
    if (engine::Application::hasFactory() && !app) {
        std::cerr << "tapbattle play: the game did not start\n";
        return 1;
    }
    // Fixed 1/60 s frames as fast as they run; only the last one is drawn.
    const double step = 1.0 / 60;
    const long frames = std::max(1L, long(std::ceil(o.after / step - 1e-9)));
    for (long i = 0; i + 1 < frames && !director->isEndRequested(); ++i) director->mainLoop(float(step));
    director->setRenderer(canvas->renderer());
    director->mainLoop(float(step));
    engine::Capture shot;
    if (!canvas->read(shot)) {
        std::cerr << "tapbattle play: cannot read the picture's pixels: " << SDL_GetError() << "\n";
        return 1;
    }
    if (!engine::writePng(o.screenshot, shot.width, shot.height, shot.rgba, &error)) {
        std::cerr << "tapbattle play: cannot write " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << o.screenshot << " (" << shot.width << "x" << shot.height << ", after " << o.after
              << " s)\n";
    director->setRenderer(nullptr);
    // The game has no shutdown step: it ends with the process, and so do the
    // picture's surface and textures (freeing them would only cost time).
    (void)app.release();
    (void)canvas.release();
    return 0;
}

int playWindow(const PlayOptions& o) {
    if (!startVideo()) {
        std::cerr << "tapbattle play: cannot open a window (" << SDL_GetError()
                  << "). Is there a display? Use --screenshot FILE for a picture, or 'tapbattle sim' to "
                     "watch the game headless.\n";
        return 1;
    }
    // Without a display SDL may fall back to a driver that shows nothing;
    // a window nobody can see would run until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        std::cerr << "tapbattle play: no display found, so no window can open. Use --screenshot FILE for a "
                     "picture, or 'tapbattle sim' to watch the game headless.\n";
        SDL_Quit();
        return 1;
    }
    engine::SdlWindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    std::string error;
    engine::RefPtr<engine::SdlGLView> view = engine::SdlGLView::create(wo, &error);
    if (!view) {
        std::cerr << "tapbattle play: " << error << "\n";
        return 1;
    }
    std::string audioError;
    if (auto audio = engine::SdlAudioEngine::create(&audioError)) engine::AudioEngine::setInstance(std::move(audio));
    else std::cerr << "tapbattle play: playing without sound (" << audioError << ")\n";

    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setRenderer(view->getRenderer());
    auto app = launch();
    if (engine::Application::hasFactory() && !app) {
        std::cerr << "tapbattle play: the game did not start\n";
        return 1;
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto nextFrame = last;
    while (!view->windowShouldClose() && !director->isEndRequested()) {
        view->pollEvents();
        if (view->windowShouldClose()) break;
        const auto now = clock::now();
        // A stall (a dragged window, a debugger) is not replayed as one huge step.
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
        last = now;
        const bool drawing = director->isAnimating() && !view->isInBackground();
        director->mainLoop(dt);
        if (drawing) view->swapBuffers();
        const auto interval = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(drawing ? director->getAnimationInterval() : 0.05));
        nextFrame += interval;
        const auto after = clock::now();
        if (nextFrame > after) std::this_thread::sleep_for(nextFrame - after);
        else nextFrame = after;  // late: start the next frame now, do not try to catch up
    }
    director->setRenderer(nullptr);
    (void)app.release();  // the game has no shutdown step: it ends with the process
    return 0;
}

int runPlay(const std::vector<std::string>& args) {
    PlayOptions o;
    if (int status = parse(args, o); status != 0) return status < 0 ? 0 : status;
    std::string error;
    // A picture is no reason to play on a player's save: without a named
    // folder the screenshot plays a fresh game in a throwaway one.
    engine::ThrowawayFolder throwaway;
    if (!o.screenshot.empty() && o.launch.dataDir.empty()) {
        if (!throwaway.make("tapbattle-shot-", error)) {
            std::cerr << "tapbattle play: " << error << "\n";
            return 1;
        }
        o.launch.dataDir = throwaway.path();
    }
    if (!o.launch.apply(error)) {
        std::cerr << "tapbattle play: " << error << "\n";
        return 1;
    }
    // Said before a window opens; the game takes the lock itself at launch.
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    if (long pid = 0; engine::DataFolderLock::inUseByAnother(folder, &pid)) {
        std::cerr << "tapbattle play: " << engine::DataFolderLock::inUseMessage(folder, pid) << "\n";
        return 1;
    }
    // The script driver and tests make their own view; the window sets the frame here.
    return o.screenshot.empty() ? playWindow(o) : playScreenshot(o);
}

}  // namespace

TB_COMMAND("play", "play in a window (the default); --screenshot FILE writes a PNG headless", runPlay);
