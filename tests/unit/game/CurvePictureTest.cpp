// The curve picture must be readable without the table: both axes drawn,
// tick values and a legend that actually carry ink, nothing off the picture
// and no label over another, for short and long zone ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/CurvePicture.h"

namespace {

std::string fontPath() {
    const char* env = std::getenv("TB_ASSETS");
    return std::string(env && *env ? env : TB_BUILD_ASSETS) + "/fonts/arial.ttf";
}

const uint8_t* pixel(const CurvePicture& p, int x, int y) { return &p.rgba[(size_t(y) * p.width + x) * 4]; }

bool dark(const uint8_t* px) { return px[0] < 120 && px[1] < 120 && px[2] < 120; }

int inkIn(const CurvePicture& p, const PictureBox& b) {
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height && dark(pixel(p, x, y))) ++n;
    return n;
}

bool inside(const CurvePicture& p, const PictureBox& b) {
    return b.x >= 0 && b.y >= 0 && b.w > 0 && b.h > 0 && b.x + b.w <= p.width && b.y + b.h <= p.height;
}

bool overlap(const PictureBox& a, const PictureBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Grows like the game's hit points: a tenth of a power of ten per zone.
std::vector<CurveSeries> someSeries(int first, int last) {
    std::vector<CurveSeries> s = {{"opponent hit points", {220, 60, 60}, {}}, {"coins", {40, 90, 220}, {}}};
    for (int z = first; z <= last; ++z) {
        s[0].points.emplace_back(z, 1 + z * 0.1);
        s[1].points.emplace_back(z, z == first ? -1 : z * 0.12);
    }
    return s;
}

}  // namespace

TEST(CurvePicture, HasAxesTickLabelsAndLegendForEveryRange) {
    const struct { int first, last; } ranges[] = {{1, 60}, {5, 9}, {1, 5000}, {7, 7}, {998, 1003}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.first) + "-" + std::to_string(r.last));
        const auto series = someSeries(r.first, r.last);
        CurvePicture pic;
        std::string error;
        ASSERT_TRUE(drawCurvePicture(series, r.first, r.last, fontPath(), pic, error)) << error;
        ASSERT_EQ(pic.rgba.size(), size_t(pic.width) * pic.height * 4);
        ASSERT_TRUE(inside(pic, pic.plot));

        // The axes: unbroken dark lines along the left and bottom of the plot.
        const int bottom = pic.plot.y + pic.plot.h;
        for (int y = pic.plot.y; y <= bottom; ++y) ASSERT_TRUE(dark(pixel(pic, pic.plot.x, y))) << "y axis at " << y;
        for (int x = pic.plot.x; x <= pic.plot.x + pic.plot.w; ++x)
            ASSERT_TRUE(dark(pixel(pic, x, bottom))) << "x axis at " << x;

        // Tick values: the y axis from 1 up by powers of ten, the x axis from the first zone.
        ASSERT_GE(pic.yTicks.size(), 2u);
        EXPECT_EQ(pic.yTicks.front().text, "1");
        ASSERT_GE(pic.xTicks.size(), r.first == r.last ? 1u : 2u);
        EXPECT_EQ(pic.xTicks.front().text, std::to_string(r.first));
        std::vector<PictureBox> labels = pic.yTicks;
        labels.insert(labels.end(), pic.xTicks.begin(), pic.xTicks.end());
        labels.insert(labels.end(), pic.titles.begin(), pic.titles.end());
        labels.insert(labels.end(), pic.legendTexts.begin(), pic.legendTexts.end());
        for (const auto& b : pic.yTicks) EXPECT_LE(b.x + b.w, pic.plot.x) << b.text << " reaches into the plot";
        for (const auto& b : pic.xTicks) EXPECT_GE(b.y, bottom) << b.text << " sits above the x axis";
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(inside(pic, labels[i])) << "'" << labels[i].text << "' leaves the picture";
            EXPECT_GE(inkIn(pic, labels[i]), 5) << "'" << labels[i].text << "' is not drawn";
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i], labels[j]))
                    << "'" << labels[i].text << "' over '" << labels[j].text << "'";
        }
        // Successive y labels are successive powers of ten of one step.
        for (size_t i = 2; i < pic.yTicks.size(); ++i)
            EXPECT_EQ(std::stoi(pic.yTicks[i].text.substr(2)) - std::stoi(pic.yTicks[i - 1].text.substr(2)),
                      std::stoi(pic.yTicks[1].text.substr(2)));

        // The legend: a swatch of each curve's colour beside its name.
        ASSERT_EQ(pic.legendSwatches.size(), series.size());
        ASSERT_EQ(pic.legendTexts.size(), series.size());
        for (size_t i = 0; i < series.size(); ++i) {
            EXPECT_EQ(pic.legendTexts[i].text, series[i].name);
            const PictureBox& sw = pic.legendSwatches[i];
            ASSERT_TRUE(inside(pic, sw));
            const uint8_t* c = pixel(pic, sw.x + sw.w / 2, sw.y + sw.h / 2);
            EXPECT_TRUE(c[0] == series[i].rgb[0] && c[1] == series[i].rgb[1] && c[2] == series[i].rgb[2])
                << "swatch " << i;
            EXPECT_FALSE(overlap(sw, pic.plot));
        }
    }
}

TEST(CurvePicture, LabelsNameThePowersOfTenAndAMissingFontIsAnError) {
    EXPECT_EQ(powerOfTenLabel(0), "1");
    EXPECT_EQ(powerOfTenLabel(40), "1e40");
    CurvePicture pic;
    std::string error;
    EXPECT_FALSE(drawCurvePicture(someSeries(1, 5), 1, 5, "/nonexistent/font.ttf", pic, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

// A curve of a single zone has no segment to draw: it must still show its value.
TEST(CurvePicture, EveryCurveShowsItsColourInThePlot) {
    for (const auto& [first, last] : {std::pair{1, 60}, std::pair{7, 7}}) {
        SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(last));
        auto series = someSeries(first, last);
        series[1].points.back().second = 3;  // a value above the axis in every range
        CurvePicture pic;
        std::string error;
        ASSERT_TRUE(drawCurvePicture(series, first, last, fontPath(), pic, error)) << error;
        for (const CurveSeries& s : series) {
            int n = 0;
            for (int y = pic.plot.y; y <= pic.plot.y + pic.plot.h; ++y)
                for (int x = pic.plot.x; x <= pic.plot.x + pic.plot.w; ++x) {
                    const uint8_t* c = pixel(pic, x, y);
                    n += c[0] == s.rgb[0] && c[1] == s.rgb[1] && c[2] == s.rgb[2];
                }
            EXPECT_GT(n, 0) << s.name << " is not drawn";
        }
    }
}
