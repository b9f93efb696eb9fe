#pragma once
// Draws a recipe's layer list onto a canvas. Layers are JSON objects whose
// coordinates are fractions of the canvas (x of the width, y of the height,
// y down); texts and colours may name variables ("$caption", "$color*0.6").
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Canvas.h"

namespace assetgen {

using Vars = std::map<std::string, std::string>;

struct DrawContext {
    const nlohmann::json* templates = nullptr;  // name -> layer list
    Vars vars;
    std::string error;  // first problem met; drawing goes on past it
};

void drawLayers(Canvas& canvas, const nlohmann::json& layers, DrawContext& ctx);

// Replaces "$name" and "{name}" by their values (unknown names stay as written).
std::string substitute(const std::string& text, const Vars& vars);

}  // namespace assetgen
