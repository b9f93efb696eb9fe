#pragma once
// An RGBA canvas and the anti-aliased primitives the art is drawn with. Every
// shape is a signed distance in pixels (negative inside); coverage of a pixel
// is taken from the distance at its centre, which gives one-pixel smooth edges.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// "#rgb", "#rrggbb" or "#rrggbbaa"; false on anything else.
bool parseColor(const std::string& text, Color& out);
Color shade(Color c, float factor);                    // factor < 1 darkens, > 1 lightens towards white
Color hsv(float h, float s, float v, float a = 1.0f);  // h in turns (0..1)

struct Paint {
    Color top, bottom;    // vertical gradient across the shape's box; equal for a flat fill
    bool radial = false;  // radial from centre (top) to edge (bottom) instead
};

class Canvas {
public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    std::vector<uint8_t> rgba() const;                        // 8-bit, straight alpha
    const std::vector<float>& pixels() const { return px_; }  // premultiplied floats

    using Sdf = std::function<float(float x, float y)>;
    // Fills the shape given by its distance function inside the box
    // [x0,x1) x [y0,y1); the paint's gradient spans that box.
    void fill(const Sdf& sdf, float x0, float y0, float x1, float y1, const Paint& paint);
    // An outline of the given width lying just inside the shape's edge.
    void stroke(const Sdf& sdf, float x0, float y0, float x1, float y1, float width, Color c);
    // Composites an 8-bit coverage bitmap (text) in one colour.
    void blendMask(const std::vector<uint8_t>& mask, int mw, int mh, int dx, int dy, Color c);
    // Copies another canvas in at (dx, dy) with source-over.
    void draw(const Canvas& src, int dx, int dy);

private:
    void blend(int x, int y, Color c, float cover);
    int w_, h_;
    std::vector<float> px_;  // premultiplied r,g,b,a
};

// Distance functions, all in pixels.
float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float sdPolygon(float x, float y, const std::vector<float>& pts);  // x0,y0,x1,y1,...
float sdCapsule(float x, float y, float ax, float ay, float bx, float by, float r);

}  // namespace assetgen
