/*
 * Rasterises shapes into a float buffer whose colours are already multiplied by alpha. fill
 * samples a distance function at pixel centres, turns the distance into coverage and passes a
 * straight-alpha colour to blend, which premultiplies it and composites it over the pixel. stroke
 * reuses fill with a reshaped distance, blendMask feeds blend from a bitmap, and draw merges two
 * canvases directly because both are premultiplied. rgba divides the alpha back out at the end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// The output is written only on success, so a caller's default colour survives a bad string.
bool parseColor(const std::string& t, Color& out) {
    if (t.empty() || t[0] != '#') return false;
    std::vector<int> d;
    for (size_t i = 1; i < t.size(); ++i) {
        int v = hexDigit(t[i]);
        if (v < 0) return false;
        d.push_back(v);
    }
    if (d.size() == 3) {
        // Dividing a digit by 15 equals doubling it: 8 gives 8/15, the same as 0x88/255.
        out = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1.0f};
        return true;
    }
    if (d.size() != 6 && d.size() != 8) return false;
    auto byte = [&](size_t i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
    out = {byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : 1.0f};
    return true;
}

Color shade(Color c, float f) {
    if (f <= 1.0f) return {c.r * f, c.g * f, c.b * f, c.a};
    // A factor of 1.5 moves a channel halfway to white, 0.4 becoming 0.7; 2 and above give plain
    // white.
    float t = clamp01(f - 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color hsv(float h, float s, float v, float a) {
    // Wraps any turn count into one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    float i = std::floor(h * 6), f = h * 6 - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // A tiny negative hue can round up to exactly 1 after wrapping, making i 6; the modulo sends
    // it back to red.
    switch (int(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

// Sizes below 1 become 1, so the buffer holds at least one pixel; it starts fully transparent.
Canvas::Canvas(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)), px_(size_t(w_) * size_t(h_) * 4, 0.0f) {}

std::vector<uint8_t> Canvas::rgba() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        for (int k = 0; k < 3; ++k) {
            // A fully transparent pixel has no colour to recover, so it becomes black instead of
            // dividing by zero.
            float v = a > 0 ? px_[i + k] / a : 0.0f;
            out[i + k] = uint8_t(std::lround(clamp01(v) * 255.0f));
        }
        out[i + 3] = uint8_t(std::lround(clamp01(a) * 255.0f));
    }
    return out;
}

// Does no bounds check: callers must clip x and y to the canvas first. The colour comes in with
// straight alpha.
void Canvas::blend(int x, int y, Color c, float cover) {
    float a = c.a * cover;
    if (a <= 0) return;
    float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::fill(const Sdf& sdf, float x0, float y0, float x1, float y1, const Paint& paint) {
    // The box grows by a pixel because coverage reaches half a pixel beyond the edge, then is
    // clipped to the canvas as blend requires.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half the diagonal, so t reaches 1 at the box corners; a circle filling a 100x100 box ends at
    // 50/70.7, about 0.71.
    float rad = std::max(1.0f, std::hypot(x1 - x0, y1 - y0) / 2);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // A distance of -0.5 or less is full cover, 0 is half and 0.5 or more is none.
            float cover = clamp01(0.5f - sdf(px, py));
            if (cover <= 0) continue;
            float t = paint.radial ? clamp01(std::hypot(px - cx, py - cy) / rad)
                                   : clamp01((py - y0) / std::max(1.0f, y1 - y0));
            Color c{paint.top.r + (paint.bottom.r - paint.top.r) * t, paint.top.g + (paint.bottom.g - paint.top.g) * t,
                    paint.top.b + (paint.bottom.b - paint.top.b) * t, paint.top.a + (paint.bottom.a - paint.top.a) * t};
            blend(x, y, c, cover);
        }
    }
}

void Canvas::stroke(const Sdf& sdf, float x0, float y0, float x1, float y1, float width, Color c) {
    float half = width / 2;
    // Moves the zero line to both sides of a band: with width 4, distances 0 and -4 become 0 and
    // the middle, -2, becomes -2.
    auto ring = [&](float x, float y) { return std::fabs(sdf(x, y) + half) - half; };
    fill(ring, x0 - 1, y0 - 1, x1 + 1, y1 + 1, Paint{c, c, false});
}

void Canvas::blendMask(const std::vector<uint8_t>& mask, int mw, int mh, int dx, int dy, Color c) {
    for (int y = 0; y < mh; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < mw; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= w_) continue;
            uint8_t m = mask[size_t(y) * size_t(mw) + size_t(x)];
            if (m) blend(tx, ty, c, m / 255.0f);
        }
    }
}

void Canvas::draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h_; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= w_) continue;
            const float* s = &src.px_[(size_t(y) * size_t(src.w_) + size_t(x)) * 4];
            float* p = &px_[(size_t(ty) * size_t(w_) + size_t(tx)) * 4];
            float ia = 1 - s[3];
            // One formula serves colour and alpha alike, since the source colour already carries
            // its alpha.
            for (int k = 0; k < 4; ++k) p[k] = s[k] + p[k] * ia;
        }
    }
}

float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // Capping the radius at the shorter half-side turns an oversized one into a pill shape.
    r = std::min(r, std::min(hw, hh));
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Scaled-circle distance corrected by the gradient length: exact on the
    // edge, which is all anti-aliasing needs.
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    float k = std::sqrt(nx * nx + ny * ny);
    float gx = nx / rx, gy = ny / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    // At the centre the formula below would give 0, which reads as an edge and would leave a
    // half-covered dot.
    if (k < 1e-6f) return -std::min(rx, ry);
    return (k - 1.0f) * k / std::max(g, 1e-6f);
}

float sdPolygon(float x, float y, const std::vector<float>& p) {
    size_t n = p.size() / 2;
    // Fewer than three corners enclose nothing; the huge distance yields zero coverage.
    if (n < 3) return 1e9f;
    float d = 1e30f;
    bool inside = false;
    // j trails i by one corner, so the first pass handles the closing edge from last to first.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float ax = p[2 * j], ay = p[2 * j + 1], bx = p[2 * i], by = p[2 * i + 1];
        float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
        float len2 = ex * ex + ey * ey;
        float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = wx - ex * t, dy = wy - ey * t;
        d = std::min(d, dx * dx + dy * dy);
        // Even-odd test: each edge crossed by a ray to one side flips the state. The first half is
        // false for horizontal edges, which keeps ey from being zero in the division.
        if (((ay > y) != (by > y)) && (x < ax + (y - ay) * ex / ey)) inside = !inside;
    }
    float dist = std::sqrt(d);
    return inside ? -dist : dist;
}

float sdCapsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
    float len2 = ex * ex + ey * ey;
    // Clamping to the segment gives round ends; equal end points make a circle of radius r.
    float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - ex * t, wy - ey * t) - r;
}

}  // namespace assetgen
