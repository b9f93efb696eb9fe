#pragma once
// The start-up flags every way of running the game shares:
//   --data-dir DIR   the writable data directory (made when missing)
//   --assets DIR     the assets folder, searched before the built one
// Commands that launch the game take these from their arguments, then apply
// them before the application is created.
#include <string>
#include <vector>

struct LaunchOptions {
    std::string dataDir;    // "" keeps the default data directory
    std::string assetsDir;  // "" keeps the default asset search path

    // Takes the two flags out of args (other arguments stay, in order). False
    // with a message in error when a flag lacks its value or names a bad folder.
    bool parse(std::vector<std::string>& args, std::string& error);
    // Points the engine's file utilities at the folders. False with a message
    // when the data directory cannot be made.
    bool apply(std::string& error) const;
};

// "720x1280" -> 720, 1280, each side from 64 to 8192 (a tiny phone to a large
// tablet). The cap keeps a screenshot of the window within a few hundred MB.
bool parseWindowSize(const std::string& text, int& width, int& height);
// The message for a --window value parseWindowSize refused.
const char* windowSizeError();
// A flag's whole number from 0 to max (--seed, --start-time): digits only, no
// sign or spaces; false for anything else.
bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out);
