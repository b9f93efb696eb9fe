/*
 * Holds the one host the game talks to, behind a mutex. current() returns a shared pointer, so a
 * caller's host stays alive even if install() replaces it meanwhile.
 */
#include "platform/PlatformHost.h"

#include <mutex>

#include "platform/SilentHost.h"

namespace {

std::mutex& hostMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<PlatformHost>& installedHost() {
    static std::shared_ptr<PlatformHost> host;
    return host;
}

}  // namespace

std::shared_ptr<PlatformHost> PlatformHost::current() {
    static const std::shared_ptr<PlatformHost> none = std::make_shared<SilentHost>();
    std::lock_guard<std::mutex> lock(hostMutex());
    return installedHost() ? installedHost() : none;
}

void PlatformHost::install(std::shared_ptr<PlatformHost> host) {
    std::shared_ptr<PlatformHost> previous;
    {
        std::lock_guard<std::mutex> lock(hostMutex());
        // Moved out rather than overwritten, since overwriting could run the old host's destructor
        // while the mutex is held.
        previous = std::move(installedHost());
        installedHost() = std::move(host);
    }
    // The previous host (and its thread) goes away outside the lock.
}

bool PlatformHost::isInstalled() {
    std::lock_guard<std::mutex> lock(hostMutex());
    return installedHost() != nullptr;
}
