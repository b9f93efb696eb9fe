#pragma once
// Captions rendered with FreeType into a coverage mask.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct TextMask {
    int width = 0, height = 0;  // the mask box: text advance by the line height
    int baseline = 0;           // y of the baseline inside the box
    std::vector<uint8_t> pixels;
};

class Text {
public:
    // Loads the font once; false when the file cannot be opened by FreeType.
    static bool init(const std::string& regularFont, const std::string& boldFont);
    // Renders one line at the pixel size, shrunk until it fits maxWidth
    // (0 = no limit). Thread-safe.
    static TextMask render(const std::string& text, float pixelSize, bool bold, float maxWidth);
};

}  // namespace assetgen
