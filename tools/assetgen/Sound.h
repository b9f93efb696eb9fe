#pragma once
// Synthesised sound effects and music, encoded to MP3 with LAME.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Renders a recipe (synth kind and its parameters) to mono samples in -1..1.
// False with a message for an unknown kind.
bool synthesize(const nlohmann::json& recipe, int variant, std::vector<float>& out, std::string& error);

// Encodes mono samples as a constant-bitrate MP3.
bool encodeMp3(const std::vector<float>& samples, int kbps, std::vector<uint8_t>& out);

}  // namespace assetgen
