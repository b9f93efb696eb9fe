/*
 * Walks a JSON layer tree and paints it onto a canvas. drawLayers enters drawList at depth 0, and
 * drawList hands its elements one by one to drawLayer. That either recurses into nested lists or
 * turns canvas fractions into pixels and gives paintShape a distance function with its box. One
 * DrawContext is shared by reference through the whole walk: its vars change while a template or a
 * repeated copy is drawn and are put back afterwards. A problem is recorded without stopping the
 * walk, so the caller has to look at ctx.error after drawing.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

#include "Text.h"

namespace assetgen {

using nlohmann::json;

namespace {

constexpr float kPi = 3.14159265358979f;

// The cast matters: isalnum is undefined for negative values, which bytes of non-ASCII text have
// where char is signed.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

float num(const json& j, float fallback) { return j.is_number() ? j.get<float>() : fallback; }

// A number or a "$var" holding one.
float numVar(const json& j, float fallback, const Vars& vars) {
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) {
        std::string s = substitute(j.get<std::string>(), vars);
        char* end = nullptr;
        float v = std::strtof(s.c_str(), &end);
        // strtof leaves end at the start when nothing parses, so an unknown "$n", which substitute
        // leaves as written, ends in the fallback. Trailing text is ignored: "12px" gives 12.
        if (end && end != s.c_str()) return v;
    }
    return fallback;
}

// "#rrggbb", "$name", either followed by "*factor".
bool resolveColor(const json& j, DrawContext& ctx, Color& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    float factor = 1.0f;
    size_t star = s.find('*');
    // The factor is cut off before variables are replaced, so it has to be a literal number in the
    // layer. "$color*0.6" with color "#ff0000" splits into "$color" and 0.6, then shades #ff0000
    // by 0.6.
    if (star != std::string::npos) {
        factor = std::strtof(s.c_str() + star + 1, nullptr);
        s = s.substr(0, star);
    }
    s = substitute(s, ctx.vars);
    if (!parseColor(s, out)) {
        if (ctx.error.empty()) ctx.error = "bad colour \"" + j.get<std::string>() + "\"";
        return false;
    }
    if (factor != 1.0f) out = shade(out, factor);
    return true;
}

// Fills and outlines one shape given in pixel space.
void paintShape(Canvas& cv, const json& L, DrawContext& ctx, const Canvas::Sdf& sdf, float x0, float y0, float x1,
                float y1) {
    Color fill, stroke;
    // Testing for the key first keeps a shape without a fill from counting as a bad colour.
    // "fill2" is read only once "fill" has resolved, and the stroke comes later so that it lies
    // over the fill.
    if (L.contains("fill") && resolveColor(L["fill"], ctx, fill)) {
        Paint p{fill, fill, L.value("radial", false)};
        if (L.contains("fill2")) resolveColor(L["fill2"], ctx, p.bottom);
        cv.fill(sdf, x0, y0, x1, y1, p);
    }
    if (L.contains("stroke") && resolveColor(L["stroke"], ctx, stroke)) {
        float sw = numVar(L.value("sw", json(3.0)), 3.0f, ctx.vars);
        cv.stroke(sdf, x0, y0, x1, y1, sw, stroke);
    }
}

std::vector<float> points(const json& arr, float W, float H) {
    std::vector<float> p;
    // The list is flat x, y pairs and an odd last number is dropped: [0.5, 0, 1, 1, 0] on a 200 by
    // 100 canvas gives (100, 0) and (200, 100).
    for (size_t i = 0; i + 1 < arr.size(); i += 2) {
        p.push_back(num(arr[i], 0) * W);
        p.push_back(num(arr[i + 1], 0) * H);
    }
    return p;
}

void bbox(const std::vector<float>& p, float& x0, float& y0, float& x1, float& y1) {
    // Starts inside out so that the first point sets all four edges; with no points the box stays
    // that way, x0 above x1.
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
        x0 = std::min(x0, p[i]);
        x1 = std::max(x1, p[i]);
        y0 = std::min(y0, p[i + 1]);
        y1 = std::max(y1, p[i + 1]);
    }
}

void drawText(Canvas& cv, const json& L, DrawContext& ctx) {
    std::string text = substitute(L["text"].get<std::string>(), ctx.vars);
    if (text.empty()) return;
    const float W = float(cv.width()), H = float(cv.height());
    json box = L.value("box", json::array({0, 0, 1, 1}));
    float bx = num(box[0], 0) * W, by = num(box[1], 0) * H, bw = num(box[2], 1) * W, bh = num(box[3], 1) * H;
    float size = num(L.value("size", json(0.6)), 0.6f) * bh;
    // The outline width is in pixels, unlike the box and size, which are fractions. It is taken
    // off both sides of the width handed to the renderer.
    float ow = num(L.value("ow", json(0)), 0);
    TextMask m = Text::render(text, size, L.value("bold", true), bw - 2 * ow - 2);
    if (m.width == 0) return;
    std::string align = L.value("align", "center");
    int dx = align == "left"    ? int(bx + ow)
             : align == "right" ? int(bx + bw - m.width - ow)
                                : int(std::lround(bx + (bw - m.width) / 2));
    int dy = int(std::lround(by + (bh - m.height) / 2));
    Color color{1, 1, 1, 1}, outline;
    if (L.contains("color")) resolveColor(L["color"], ctx, color);
    if (ow > 0 && L.contains("outline") && resolveColor(L["outline"], ctx, outline)) {
        // Dilate the glyph mask into a soft outline under the text.
        int r = int(std::ceil(ow));
        // The mask grows by r on each side, so the loops below stay inside it: x + r + ox runs
        // from 0 to m.width - 1 + 2r, which is mw - 1. With ow 2.5, r is 3 and a 10 pixel wide
        // text needs 16.
        int mw = m.width + 2 * r, mh = m.height + 2 * r;
        std::vector<uint8_t> dil(size_t(mw) * size_t(mh), 0);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                uint8_t v = m.pixels[size_t(y) * size_t(m.width) + size_t(x)];
                if (!v) continue;
                for (int oy = -r; oy <= r; ++oy)
                    for (int ox = -r; ox <= r; ++ox) {
                        float d = std::sqrt(float(ox * ox + oy * oy));
                        if (d > ow + 0.5f) continue;
                        // Full strength up to ow - 0.5, then a one-pixel fade to nothing at ow +
                        // 0.5. With ow 2, a glyph pixel of 200 adds 200 at distance 1 and 100 at
                        // distance 2.
                        float f = std::clamp(ow + 0.5f - d, 0.0f, 1.0f);
                        uint8_t& t = dil[size_t(y + r + oy) * size_t(mw) + size_t(x + r + ox)];
                        // Many glyph pixels reach the same target. Keeping the largest value makes
                        // their order irrelevant, where a sum could overflow the byte.
                        t = std::max<uint8_t>(t, uint8_t(v * f));
                    }
            }
        // Shifting by -r undoes the growth of the mask and keeps the outline centred on the
        // glyphs.
        cv.blendMask(dil, mw, mh, dx - r, dy - r, outline);
    }
    cv.blendMask(m.pixels, m.width, m.height, dx, dy, color);
}

void drawLayer(Canvas& cv, const json& L, DrawContext& ctx, int depth);

void drawList(Canvas& cv, const json& layers, DrawContext& ctx, int depth) {
    // Each kind of nesting passes depth + 1, so lists at depths 0 to 16 are drawn. Without the
    // limit a template that uses itself would recurse until the stack ran out.
    if (depth > 16) {
        if (ctx.error.empty()) ctx.error = "templates nest too deeply (a template uses itself?)";
        return;
    }
    if (!layers.is_array()) return;
    for (const json& L : layers) drawLayer(cv, L, ctx, depth);
}

void drawLayer(Canvas& cv, const json& L, DrawContext& ctx, int depth) {
    if (!L.is_object()) return;
    const float W = float(cv.width()), H = float(cv.height()), M = std::min(W, H);
    if (L.contains("if")) {
        std::string v = substitute(L["if"].get<std::string>(), ctx.vars);
        bool want = !L.value("not", false);
        // A leading '$' means the variable was unknown and stayed as written, which counts as
        // unset, as do "" and "0".
        bool set = !v.empty() && v != "0" && v[0] != '$';
        if (set != want) return;
    }
    if (L.contains("use")) {
        std::string name = substitute(L["use"].get<std::string>(), ctx.vars);
        // The check has to precede the lookup below: operator[] on a const json is undefined for a
        // missing key.
        if (!ctx.templates || !ctx.templates->contains(name)) {
            if (ctx.error.empty()) ctx.error = "unknown template \"" + name + "\"";
            return;
        }
        // Local variables of the use, e.g. {"use":"button","with":{"color":"#f00"}}.
        Vars saved = ctx.vars;
        // Values are resolved against the caller's variables, so entries of one "with" don't see
        // each other, whatever their order. Variables not named here stay visible inside the
        // template.
        if (L.contains("with"))
            for (auto& [k, v] : L["with"].items())
                ctx.vars[k] = substitute(v.is_string() ? v.get<std::string>() : v.dump(), saved);
        drawList(cv, (*ctx.templates)[name], ctx, depth + 1);
        ctx.vars = saved;
        return;
    }
    if (L.contains("choose")) {
        const json& opts = L["options"];
        if (!opts.is_array() || opts.empty()) return;
        int k = int(numVar(L["choose"], 0, ctx.vars));
        // The remainder of a negative number is negative in C++, hence the second step: with 3
        // options, 7 picks 1 and -1 picks 2.
        k = ((k % int(opts.size())) + int(opts.size())) % int(opts.size());
        drawList(cv, opts[size_t(k)], ctx, depth + 1);
        return;
    }
    if (L.contains("group")) {
        drawList(cv, L["group"], ctx, depth + 1);
        return;
    }
    if (L.contains("rrect")) {
        const json& a = L["rrect"];
        float x = num(a[0], 0) * W, y = num(a[1], 0) * H, w = num(a[2], 1) * W, h = num(a[3], 1) * H;
        float r = num(L.value("r", json(0)), 0) * M;
        float cx = x + w / 2, cy = y + h / 2;
        paintShape(
            cv, L, ctx, [=](float px, float py) { return sdRoundRect(px, py, cx, cy, w / 2, h / 2, r); }, x, y, x + w,
            y + h);
    } else if (L.contains("ellipse") || L.contains("circle")) {
        bool circle = L.contains("circle");
        const json& a = circle ? L["circle"] : L["ellipse"];
        float cx = num(a[0], 0.5f) * W, cy = num(a[1], 0.5f) * H;
        // A circle measures its radius by the shorter side to stay round: 0.5 on a 200 by 100
        // canvas is 50 pixels, while an ellipse's rx of 0.5 is 100.
        float rx = circle ? num(a[2], 0.5f) * M : num(a[2], 0.5f) * W;
        float ry = circle ? rx : num(a[3], 0.5f) * H;
        paintShape(
            cv, L, ctx, [=](float px, float py) { return sdEllipse(px, py, cx, cy, rx, ry); }, cx - rx, cy - ry,
            cx + rx, cy + ry);
    } else if (L.contains("poly") || L.contains("star")) {
        std::vector<float> p;
        if (L.contains("poly")) {
            p = points(L["poly"], W, H);
        } else {
            // [cx, cy, outer radius, inner radius, points], radii of the shorter side.
            const json& a = L["star"];
            float cx = num(a[0], 0.5f) * W, cy = num(a[1], 0.5f) * H, ro = num(a[2], 0.5f) * M,
                  ri = num(a[3], 0.2f) * M;
            int n = std::max(3, int(num(a[4], 5)));
            float rot = num(L.value("rot", json(0)), 0) * kPi / 180.0f;
            for (int i = 0; i < 2 * n; ++i) {
                // Corners alternate between outer and inner radius, kPi / n apart (36 degrees for
                // 5 points). As y runs down, starting at -90 degrees points the first tip up.
                float ang = rot - kPi / 2 + kPi * float(i) / float(n);
                float r = (i % 2) ? ri : ro;
                p.push_back(cx + r * std::cos(ang));
                p.push_back(cy + r * std::sin(ang));
            }
        }
        float x0, y0, x1, y1;
        bbox(p, x0, y0, x1, y1);
        paintShape(
            cv, L, ctx, [p](float px, float py) { return sdPolygon(px, py, p); }, x0, y0, x1, y1);
    } else if (L.contains("line")) {
        const json& a = L["line"];
        float ax = num(a[0], 0) * W, ay = num(a[1], 0) * H, bx = num(a[2], 1) * W, by = num(a[3], 1) * H;
        // The width is halved into the capsule's radius, and the box grows by that radius so the
        // round ends aren't cut off.
        float r = num(L.value("w", json(0.05)), 0.05f) * M / 2;
        paintShape(
            cv, L, ctx, [=](float px, float py) { return sdCapsule(px, py, ax, ay, bx, by, r); }, std::min(ax, bx) - r,
            std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r);
    } else if (L.contains("text")) {
        drawText(cv, L, ctx);
    } else if (L.contains("repeat")) {
        // {"repeat": n, "dx": fx, "dy": fy, "layers": [...]}: n copies, each shifted.
        int n = std::clamp(int(numVar(L["repeat"], 1, ctx.vars)), 0, 200);
        float dx = num(L.value("dx", json(0)), 0) * W, dy = num(L.value("dy", json(0)), 0) * H;
        for (int i = 0; i < n; ++i) {
            Canvas layer(cv.width(), cv.height());
            Vars saved = ctx.vars;
            // Layers can read the copy's number, from 0, as "$i". An inner repeat hides the outer
            // number only until its own copy is done.
            ctx.vars["i"] = std::to_string(i);
            drawList(layer, L["layers"], ctx, depth + 1);
            ctx.vars = saved;
            // The offset is computed from i each time, so rounding doesn't add up: a dx of 2.5
            // pixels gives 0, 3, 5, 8.
            cv.draw(layer, int(std::lround(dx * i)), int(std::lround(dy * i)));
        }
    } else if (ctx.error.empty()) {
        ctx.error = "layer with no known shape: " + L.dump();
    }
}

}  // namespace

// Makes a single pass: inserted values aren't scanned again, so a value holding "$x" can't loop. A
// name runs as far as it can, so "$i2" looks up "i2"; "{i}2" puts a 2 after the value of i.
std::string substitute(const std::string& text, const Vars& vars) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '$' || text[i] == '{') {
            bool brace = text[i] == '{';
            size_t j = i + 1;
            while (j < text.size() && isNameChar(text[j])) ++j;
            // Without its closing brace a '{' is plain text, and the scan resumes right after it,
            // so in "{$a}" the "$a" is still replaced.
            if (brace && (j >= text.size() || text[j] != '}')) {
                out += text[i++];
                continue;
            }
            std::string name = text.substr(i + 1, j - i - 1);
            auto it = vars.find(name);
            if (!name.empty() && it != vars.end()) {
                out += it->second;
                i = brace ? j + 1 : j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

void drawLayers(Canvas& canvas, const nlohmann::json& layers, DrawContext& ctx) { drawList(canvas, layers, ctx, 0); }

}  // namespace assetgen
