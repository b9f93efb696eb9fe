// The game on a web page. The page (web/page.js) loads the saved files into
// the in-memory file system, then starts one of two lives:
//  - play: the real clock, frames from the browser's animation callback,
//    touches and mouse as the finger, drawn on the canvas, sound after the
//    first tap;
//  - script: the virtual clock and fixed frames of `tapbattle script`, one
//    command at a time from the test harness, which kills the browser for a
//    restart (so a life here ends only by a kill, as on a phone).
// After every call that ran the game the page copies the files that changed
// into the browser's storage, in one transaction.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/ScriptDriver.h"
#include "platform/DesktopHost.h"
#include "platform/PlatformHost.h"
#include "web/CanvasRenderer.h"
#include "web/WebAudio.h"

// The page's save buttons need the save's export and import; a tree without them builds the page without the buttons.
#if __has_include("data/SaveBundle.h")
#include "data/SaveBundle.h"
#define TB_WEB_SAVE_BUNDLE 1
#endif

EM_JS(void, tb_console_analytics, (const char* line), { console.log("analytics " + UTF8ToString(line)); });

namespace {

engine::Application* g_app = nullptr;
std::string g_reply;

web::CanvasRenderer& canvas() {
    static web::CanvasRenderer renderer;
    return renderer;
}

// The desktop host's behaviour (ad network with its fill rates and delays,
// the video overlay, remote values, messages) with no thread of its own;
// analytics lines go to the browser's console.
void useBrowserHost() {
    DesktopHost::setGameOptionsHook([](DesktopHostOptions& options) {
        options.threadless = true;
        options.watchInbox = false;  // messages come through the page (tbMessage)
        options.analyticsSink = [](const std::string& line) { tb_console_analytics(line.c_str()); };
    });
}

engine::GLView* makeView(int width, int height) {
    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(float(width), float(height));
    view->setDesignResolutionSize(float(width), float(height), engine::ResolutionPolicy::NO_BORDER);
    engine::Director::getInstance()->setOpenGLView(view);
    return view;
}

const char* reply(const engine::ScriptCommandResult& r) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "%.6f", engine::Clock::getInstance()->now());
    g_reply = r.status == 0 ? std::string("ok ") + clock : "fail " + std::to_string(r.status) + " " + r.message;
    return g_reply.c_str();
}

}  // namespace

extern "C" {

// The player's game: 1 when it started.
EMSCRIPTEN_KEEPALIVE int tb_start_play(const char* dataDir, int width, int height, double clockOffset) {
    useBrowserHost();
    engine::Clock::getInstance()->setSystemOffset(clockOffset);
    engine::AudioEngine::setInstance(std::make_unique<web::WebAudio>());
    engine::FileUtils::getInstance()->setWritablePath(engine::withTrailingSlash(dataDir));
    makeView(width, height);
    engine::Director::getInstance()->setRenderer(&canvas());
    g_app = engine::Application::createRegistered();
    if (!g_app) return 0;
    g_app->initGLContextAttrs();
    return g_app->applicationDidFinishLaunching() ? 1 : 0;
}

// One frame of the player's game, dt seconds after the last.
EMSCRIPTEN_KEEPALIVE void tb_frame(double dt) {
    // A tab the browser held back (a stall, a debugger) is not replayed as one huge step.
    engine::Director::getInstance()->mainLoop(float(std::clamp(dt, 0.0, 0.25)));
}

// A finger in canvas pixels (y down): phase 0 down, 1 move, 2 up, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void tb_touch(int phase, int id, float x, float y) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    switch (phase) {
        case 0:
            view->handleTouchBegan(id, x, y);
            break;
        case 1:
            view->handleTouchMoved(id, x, y);
            break;
        case 2:
            view->handleTouchEnded(id, x, y);
            break;
        default:
            view->handleTouchCancelled(id, x, y);
    }
}

// The page was hidden (1) or shown again (0): the game's background and foreground.
EMSCRIPTEN_KEEPALIVE void tb_visibility(int hidden) {
    if (!g_app) return;
    if (hidden) g_app->applicationDidEnterBackground();
    else g_app->applicationWillEnterForeground();
}

// A message of the messaging service, as the phone's host would deliver it.
EMSCRIPTEN_KEEPALIVE int tb_message(const char* text, int push) {
    auto host = std::dynamic_pointer_cast<DesktopHost>(PlatformHost::current());
    if (!host) return 0;
    if (push) host->injectPushMessage(text);
    else host->injectInAppMessage(text);
    return 1;
}

// A scripted life: the virtual clock from clockStart, the seed of that life.
EMSCRIPTEN_KEEPALIVE const char* tb_start_script(const char* dataDir, const char* scriptFile, int width, int height,
                                                 unsigned seed, int life, double clockStart) {
    useBrowserHost();
    engine::ScriptOptions options;
    options.file = scriptFile;  // files named beside it (fixtures) are put there by the harness
    options.dataDir = dataDir;
    options.seed = seed;
    options.width = width;
    options.height = height;
    if (!engine::startScriptLife(options, life, clockStart)) return reply({1, "the game did not launch"});
    return reply({});
}

// One script command {"command", "args", "rest"}: "ok CLOCK" or "fail STATUS MESSAGE".
EMSCRIPTEN_KEEPALIVE const char* tb_command(const char* text) {
    const nlohmann::json msg = nlohmann::json::parse(text, nullptr, false);
    if (!msg.is_object() || !msg.contains("command") || !msg["command"].is_string()) return reply({2, "not a command"});
    std::vector<std::string> args;
    if (msg.contains("args") && msg["args"].is_array())
        for (const auto& a : msg["args"])
            if (a.is_string()) args.push_back(a.get<std::string>());
    const std::string rest = msg.contains("rest") && msg["rest"].is_string() ? msg["rest"].get<std::string>() : "";
    return reply(engine::runScriptCommand(msg["command"].get<std::string>(), args, rest));
}

// The state as `tapbattle script` dumps it, one JSON text (reads, changes nothing).
EMSCRIPTEN_KEEPALIVE const char* tb_dump() {
    g_reply = engine::dumpState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g_reply.c_str();
}

#ifdef TB_WEB_SAVE_BUNDLE
// The save as one text ("ok TEXT"), or "fail REASON".
EMSCRIPTEN_KEEPALIVE const char* tb_export_save() {
    std::string text, error;
    const bool ok = saveBundle::exportSave(engine::FileUtils::getInstance()->getWritablePath(), text, error);
    g_reply = ok ? "ok " + text : "fail " + error;
    return g_reply.c_str();
}

// Replaces the save by the text's, whole or not at all ("ok", or "fail REASON"
// with the save kept). The page reloads after it, so the game starts on it.
EMSCRIPTEN_KEEPALIVE const char* tb_import_save(const char* text) {
    std::string error;
    const bool ok = saveBundle::importSave(engine::FileUtils::getInstance()->getWritablePath(), text, error);
    g_reply = ok ? std::string("ok") : "fail " + error;
    return g_reply.c_str();
}
#endif

// Draws the running scene now (a scripted life draws only when asked).
EMSCRIPTEN_KEEPALIVE void tb_draw() { engine::Director::getInstance()->drawScene(&canvas()); }

}  // extern "C"
