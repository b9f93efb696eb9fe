#pragma once
// The application object the engine creates and drives. The game derives
// from it (GameApp) and registers a factory at static initialisation, so the
// desktop loop and the script driver can create it without knowing its type.
#include <functional>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The live application, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // Launch: set up the view and run the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    using Factory = std::function<Application*()>;
    // The last registered factory wins (tests replace the game's).
    static void registerFactory(Factory factory);
    static bool hasFactory();
    // A new application from the factory, or null when none is registered.
    static Application* createRegistered();
};

}  // namespace engine
