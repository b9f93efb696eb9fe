#pragma once
// The ad settings: the rewarded ad-unit identifiers. Main thread only.

class Config {
public:
    static Config* sharedManager();
    bool init();

private:
    Config() = default;
};
