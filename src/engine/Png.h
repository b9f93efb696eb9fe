#pragma once
// PNG files: the size from the header (sprites know their size without
// decoding, also headless) and an 8-bit RGBA writer used by the asset
// generator and by screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads width and height from the IHDR chunk. False when the file is missing,
// short, or not a PNG; w and h are left unchanged then.
bool readPngSize(const std::string& path, int& w, int& h);

// Compression levels (zlib's, 1 to 9): the fastest for pictures someone waits
// for (screenshots, 15 % larger), zlib's usual balance for files that ship.
constexpr int kPngFastest = 1;
constexpr int kPngCompact = 6;

// Writes w x h pixels of 8-bit RGBA (row-major, top row first, 4 bytes per
// pixel) as a PNG, as writeOutputFile writes (a file appears whole or not at
// all; a pipe or /dev/stdout is written through). False with the reason in
// error, when given.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error = nullptr,
              int level = kPngFastest);

// The same encoding into memory (for callers that hash or embed the bytes).
bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out, int level = kPngFastest);

}  // namespace engine
