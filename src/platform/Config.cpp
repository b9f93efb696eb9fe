#include "platform/Config.h"

Config* Config::sharedManager() {
    static Config* instance = [] {
        auto* config = new Config();  // kept until the process ends
        config->init();
        return config;
    }();
    return instance;
}

bool Config::init() { return true; }
