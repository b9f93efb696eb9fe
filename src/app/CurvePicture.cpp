/*
 * Paints amounts over zones into an RGBA buffer in memory, using FreeType for the text.
 * drawCurvePicture loads the font, fixes both scales from the data, then paints grid, curves,
 * axes, titles and legend in that order, so that later parts cover earlier ones. Canvas turns
 * lines and boxes into single clipped pixels, and Font blends its glyphs through the same Canvas.
 * The boxes of labels and swatches are stored beside the pixels, so a caller can tell where they
 * were put.
 */
#include "app/CurvePicture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 1000, kHeight = 640;
constexpr int kLeft = 70, kRight = 30, kTop = 64, kBottom = 56;
constexpr int kTextSize = 14;
constexpr uint8_t kInk[3] = {40, 40, 40}, kGrid[3] = {228, 228, 228};

class Canvas {
public:
    Canvas(CurvePicture& p) : pic(p) {}

    void dot(int x, int y, const uint8_t rgb[3], int alpha = 255) {
        if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return;
        uint8_t* p = &pic.rgba[(size_t(y) * size_t(pic.width) + size_t(x)) * 4];
        // An alpha of 255 replaces the pixel, less mixes it with what is there: ink 40 at alpha
        // 128 over white gives (40 x 128 + 255 x 127) / 255 = 147.
        for (int c = 0; c < 3; ++c) p[c] = uint8_t((rgb[c] * alpha + p[c] * (255 - alpha)) / 255);
        p[3] = 255;
    }

    void fill(int x, int y, int w, int h, const uint8_t rgb[3]) {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) dot(xx, yy, rgb);
    }

    // Bresenham, two pixels thick so a curve stays visible in a scaled-down view.
    void line(int x0, int y0, int x1, int y1, const uint8_t rgb[3]) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            dot(x0, y0, rgb);
            dot(x0, y0 + 1, rgb);
            if (x0 == x1 && y0 == y1) break;
            // Taken once for both tests, because the first step changes err. From (0,0) to (3,1)
            // the loop visits (0,0), (1,0), (2,1), (3,1).
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }

    CurvePicture& pic;
};

// Owns the FreeType library and the face made from it, so the face is released first. The other
// methods read through face and may run only after open has returned true.
class Font {
public:
    ~Font() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    bool open(const std::string& path) {
        if (FT_Init_FreeType(&lib) != 0) return false;
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return false;
        return FT_Set_Pixel_Sizes(face, 0, kTextSize) == 0;
    }
    int ascender() const { return int(face->size->metrics.ascender >> 6); }
    // FreeType counts in 1/64 pixel, hence the shift. The descender is negative, so subtracting it
    // adds the part below the baseline.
    int lineHeight() const { return int((face->size->metrics.ascender - face->size->metrics.descender) >> 6); }

    int measure(const std::string& text) {
        long pen = 0;
        for (unsigned char c : text)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        return int((pen + 63) >> 6);
    }

    // Draws ASCII text with its top-left corner at (x, y); returns the box it covers.
    PictureBox draw(Canvas& canvas, int x, int y, const std::string& text, const uint8_t rgb[3]) {
        long pen = long(x) << 6;
        const int baseline = y + ascender();
        for (unsigned char c : text) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int ox = int(pen >> 6) + face->glyph->bitmap_left, oy = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    // Rows lie pitch bytes apart, which can be more than the width. The byte is
                    // the coverage of one pixel and serves as its alpha.
                    const uint8_t a = bm.buffer[row * unsigned(std::abs(bm.pitch)) + col];
                    if (a) canvas.dot(ox + int(col), oy + int(row), rgb, a);
                }
            pen += face->glyph->advance.x;
        }
        return {text, x, y, int(((pen + 63) >> 6) - x), lineHeight()};
    }

private:
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

// The smallest of 1, 2, 5, 10, 20, 50, ... that cuts span into at most `most` steps.
int niceStep(double span, int most) {
    // For span 37 and most 8: 37 and 18.5 steps are too many, 7.4 fits, so the step is 5. The cap
    // ends the search at 2000000000 at the latest, which still fits an int.
    for (long long scale = 1;; scale *= 10)
        for (int m : {1, 2, 5})
            if (span / double(m * scale) <= most || m * scale > 1000000000LL) return int(m * scale);
}

}  // namespace

std::string powerOfTenLabel(int exponent) { return exponent == 0 ? "1" : "1e" + std::to_string(exponent); }

bool drawCurvePicture(const std::vector<CurveSeries>& series, int firstZone, int lastZone, const std::string& fontPath,
                      CurvePicture& pic, std::string& error) {
    Font font;
    // Comes before pic is reset, so a failure leaves the caller's picture as it was.
    if (!font.open(fontPath)) {
        error = "cannot read the font " + fontPath;
        return false;
    }
    pic = CurvePicture();
    pic.width = kWidth;
    pic.height = kHeight;
    pic.rgba.assign(size_t(kWidth) * kHeight * 4, 255);
    pic.plot = {"", kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom};
    Canvas canvas(pic);
    const PictureBox& plot = pic.plot;

    // Starting at 1 keeps yTop above 0, which Y divides by, even without points.
    double maxLog = 1;
    for (const CurveSeries& s : series)
        for (const auto& p : s.points) maxLog = std::max(maxLog, p.second);
    const int yStep = niceStep(maxLog, 8);
    const int yTop = int(std::ceil(maxLog / yStep)) * yStep;
    // A single zone would make X divide by zero, so the axis then runs one zone further.
    const int last = std::max(lastZone, firstZone + 1);
    auto X = [&](double zone) { return plot.x + int(std::lround((zone - firstZone) * plot.w / (last - firstZone))); };
    // Pixel rows grow downward, so amounts are subtracted from the bottom: with yTop 40, a log of
    // 20 lands on 64 + 520 - 260 = 324.
    auto Y = [&](double lg) { return plot.y + plot.h - int(std::lround(std::max(lg, 0.0) / yTop * plot.h)); };

    // Grid and the y ticks: one line per step of powers of ten, labelled at the left.
    for (int e = 0; e <= yTop; e += yStep) {
        const int y = Y(e);
        canvas.line(plot.x, y, plot.x + plot.w, y, kGrid);
        canvas.line(plot.x - 5, y, plot.x, y, kInk);
        const std::string label = powerOfTenLabel(e);
        pic.yTicks.push_back(
            font.draw(canvas, plot.x - 8 - font.measure(label), y - font.lineHeight() / 2, label, kInk));
    }
    // The x ticks: zones at a round step, the first zone always labelled.
    const int xStep = niceStep(last - firstZone, 10);
    std::vector<int> zones{firstZone};
    // Starts at the first multiple of xStep after firstZone. For 99 to 199 the step is 10 and the
    // ticks are 99, 100, 110 and on; 100 lies only 9 pixels from 99, a case where the tick can
    // keep its line but lose its label.
    for (int z = (firstZone / xStep + 1) * xStep; z <= last; z += xStep) zones.push_back(z);
    int lastRight = -1000;
    for (int z : zones) {
        const int x = X(z);
        canvas.line(x, plot.y, x, plot.y + plot.h, kGrid);
        canvas.line(x, plot.y + plot.h, x, plot.y + plot.h + 5, kInk);
        const std::string label = std::to_string(z);
        const int left = x - font.measure(label) / 2;
        if (left < lastRight + 6) continue;  // too close to the first zone's label
        pic.xTicks.push_back(font.draw(canvas, left, plot.y + plot.h + 8, label, kInk));
        lastRight = pic.xTicks.back().x + pic.xTicks.back().w;
    }
    // The curves, then the axes over them: a curve along zero must not hide the axis.
    for (const CurveSeries& s : series) {
        for (size_t i = 1; i < s.points.size(); ++i)
            canvas.line(X(s.points[i - 1].first), Y(s.points[i - 1].second), X(s.points[i].first),
                        Y(s.points[i].second), s.rgb);
        // A single zone makes no segment: its value is shown as a dot.
        if (s.points.size() == 1) canvas.fill(X(s.points[0].first) - 3, Y(s.points[0].second) - 3, 7, 7, s.rgb);
    }

    canvas.line(plot.x, plot.y + plot.h, plot.x + plot.w, plot.y + plot.h, kInk);
    canvas.line(plot.x, plot.y, plot.x, plot.y + plot.h, kInk);
    // The line method thickens downward only, so an upright axis needs a second column to look as
    // heavy as the level one.
    canvas.line(plot.x + 1, plot.y, plot.x + 1, plot.y + plot.h, kInk);

    const std::string xTitle = "zone";
    pic.titles.push_back(font.draw(canvas, plot.x + (plot.w - font.measure(xTitle)) / 2,
                                   plot.y + plot.h + 10 + font.lineHeight(), xTitle, kInk));
    pic.titles.push_back(font.draw(canvas, 8, plot.y - font.lineHeight() - 8, "amount (log scale)", kInk));

    // The legend: a swatch and the name of each curve along the top.
    int x = plot.x;
    for (const CurveSeries& s : series) {
        const int y = 10;
        canvas.fill(x, y + 3, 24, 10, s.rgb);
        pic.legendSwatches.push_back({"", x, y + 3, 24, 10});
        pic.legendTexts.push_back(font.draw(canvas, x + 30, y, s.name, kInk));
        // The next entry starts 24 pixels after the drawn width of this name. Entries do not wrap.
        x = pic.legendTexts.back().x + pic.legendTexts.back().w + 24;
    }
    return true;
}
