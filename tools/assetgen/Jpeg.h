#pragma once
// A small baseline JPEG encoder (4:4:4, the standard Huffman tables) for the
// one picture the game loads as ".jpg".
#include <cstdint>
#include <vector>

namespace assetgen {

bool encodeJpeg(int w, int h, const std::vector<uint8_t>& rgba, int quality, std::vector<uint8_t>& out);

}  // namespace assetgen
