// The desktop host inside the running game: how it is installed, the video
// overlay it asks the game to show, and the script commands and dump section
// through which headless scripts drive it.
#include <cstdio>
#include <memory>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/ScriptHooks.h"
#include "platform/DesktopHost.h"
#include "platform/VideoAdsManager.h"
#include "platform/VideoOverlay.h"

namespace {

// A static inside the function is built on first use, so the hook can be set from another file's
// static initializer without depending on initialization order. It stays empty until
// setGameOptionsHook() fills it.
std::function<void(DesktopHostOptions&)>& gameOptionsHook() {
    static std::function<void(DesktopHostOptions&)> hook;
    return hook;
}

}  // namespace

// Reaches only later installForGame() calls, because the hook is read there and not kept by a
// host. A second call replaces the first hook, and an empty function removes it.
void DesktopHost::setGameOptionsHook(std::function<void(DesktopHostOptions&)> hook) {
    gameOptionsHook() = std::move(hook);
}

// Options are layered: the defaults and dataDir, then the host file, then the values a headless
// run needs, then the hook. The host is built from the result, so a change to the options after
// that point would not reach it.
std::shared_ptr<DesktopHost> DesktopHost::installForGame(const std::string& dataDir, const std::string& fontFile,
                                                         std::function<float()> uiScale) {
    DesktopHostOptions options;
    options.dataDir = dataDir;
    std::string error;
    options.readHostFile(error);
    // An unreadable or faulty host file is reported but does not stop the installation.
    if (!error.empty()) std::fprintf(stderr, "tapbattle: %s\n", error.c_str());
    const bool headless = engine::Clock::getInstance()->isVirtual();
    options.virtualTime = headless;
    if (headless && options.seed == 0) options.seed = 1;  // a headless run is the same every time
    options.watchInbox = true;
    // Runs last so that its values win over the file and the headless defaults. `headless` was
    // already taken from the clock, so a hook that changes virtualTime does not change the checks
    // below.
    if (gameOptionsHook()) gameOptionsHook()(options);
    auto host = std::make_shared<DesktopHost>(options);

    // The scale is asked for at every showing, not once at installation, so a later change of
    // scale is picked up.
    host->setVideoPresenter([fontFile, headless, uiScale](double seconds, std::function<void()> close) {
        const float scale = uiScale ? uiScale() : 1.0f;
        if (!VideoOverlay::show(seconds, headless, fontFile, scale, close)) close();  // no scene: nothing to watch
    });
    if (headless || options.threadless) {
        // The host's clock moves with the frames; each frame waits for the
        // answers due by then, so they reach the next frame's queue (without
        // a host thread the frame sends them itself).
        std::weak_ptr<DesktopHost> weak = host;
        // The callback holds the host weakly: a shared pointer here would keep a replaced host
        // alive for as long as the scheduler keeps the entry.
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(host.get(), -1000, false, [weak](float dt) {
            if (auto h = weak.lock()) h->advance(dt);
        });
    }
    // Installed last, so the game first sees the host with its presenter and frame update in
    // place.
    PlatformHost::install(host);
    return host;
}

namespace {

using engine::ScriptCommandResult;

// Null when another kind of PlatformHost is current, so callers must check before use.
std::shared_ptr<DesktopHost> desktopHost() { return std::dynamic_pointer_cast<DesktopHost>(PlatformHost::current()); }

// Puts single spaces between the words: "a" and "b" give "a b".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The result codes here hold for the commands below too: 2 for wrong arguments, 1 when the request
// cannot be met now, and the default result for success. Arguments are checked before the host.
ScriptCommandResult message(const std::vector<std::string>& args, bool push) {
    if (args.empty()) return {2, push ? "usage: host-push TEXT" : "usage: host-message TEXT"};
    auto host = desktopHost();
    if (!host) return {1, "the game does not run on the desktop host"};
    if (push) host->injectPushMessage(joined(args));
    else host->injectInAppMessage(joined(args));
    return {};
}

// The lambda runs during static initialization, which registers the commands without an explicit
// call; the bool exists only to give it something to initialize.
const bool registered = [] {
    engine::ScriptHooks::addCommand("host-message", "TEXT: the messaging service delivers an in-app message",
                                    [](const std::vector<std::string>& args) { return message(args, false); });
    engine::ScriptHooks::addCommand("host-push", "TEXT: the messaging service delivers a push message",
                                    [](const std::vector<std::string>& args) { return message(args, true); });
    engine::ScriptHooks::addCommand(
        "video-fill", "RATE: every later video load fills with this chance (0 to 1)",
        [](const std::vector<std::string>& args) -> ScriptCommandResult {
            char* end = nullptr;
            const double rate = args.size() == 1 ? std::strtod(args[0].c_str(), &end) : -1;
            // The count is tested first because `end` is still null when strtod was not called.
            // Text such as "0.5x" leaves `end` on the x, and the negated range test also refuses
            // NaN, which fails both comparisons.
            if (args.size() != 1 || end == args[0].c_str() || *end != '\0' || !(rate >= 0 && rate <= 1))
                return {2, "usage: video-fill RATE (a number from 0 to 1)"};
            auto host = desktopHost();
            if (!host) return {1, "the game does not run on the desktop host"};
            host->setFillRate(rate);
            return {};
        });
    engine::ScriptHooks::addCommand("video-close", ": the viewer closes the video shown now",
                                    [](const std::vector<std::string>& args) -> ScriptCommandResult {
                                        if (!args.empty()) return {2, "video-close takes no arguments"};
                                        auto host = desktopHost();
                                        if (!host) return {1, "the game does not run on the desktop host"};
                                        if (!host->isShowingVideo()) return {1, "no video is being shown"};
                                        // An overlay on screen is closed through its own path;
                                        // without one, the host is told directly.
                                        if (VideoOverlay* overlay = VideoOverlay::shown()) overlay->closeVideo();
                                        else host->closeVideo();
                                        return {};
                                    });
    engine::ScriptHooks::addDumpSection("ads", [] {
        nlohmann::json out = {{"ready", false}, {"search_index", 0}, {"running_type", 1}, {"waiting", false}};
        // Asks for the existing manager because sharedManager() would create one and start loading
        // ads, so taking a dump would change the run. Without a manager the values above are
        // reported.
        if (VideoAdsManager* ads = VideoAdsManager::existingManager()) {
            out["ready"] = ads->isVideoAdsAvailable();
            out["search_index"] = ads->getSearchIndex();
            out["running_type"] = int(ads->getRunningAdsType());
            out["waiting"] = ads->getWaitingDelegate() != nullptr;
        }
        return out;
    });
    return true;
}();

}  // namespace
