/*
 * Keeps a pointer to the latest constructed application and the factory that makes new ones;
 * constructing an Application installs it as the instance.
 */
#include "engine/Application.h"

namespace engine {

static Application* g_app = nullptr;

static Application::Factory& factory() {
    static Application::Factory f;  // set before main() by the game, read after
    return f;
}

Application::Application() { g_app = this; }

Application::~Application() {
    // An older application destroyed after a newer one was built must not clear the newer one's
    // pointer.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

void Application::registerFactory(Factory f) { factory() = std::move(f); }
bool Application::hasFactory() { return bool(factory()); }

Application* Application::createRegistered() {
    if (!factory()) return nullptr;
    return factory()();
}

}  // namespace engine
