// Textured triangles through the SDL software renderer, read back as pixels:
// where they land, two-colour tint, images stored premultiplied, and image
// files in every PNG colour type.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Png.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

class SdlTriangles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tb-sdl-triangles-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A 4 x 4 image of one colour (RGBA).
    std::string image(const char* name, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        std::vector<uint8_t> px;
        for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, a});
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(writePng(path, 4, 4, px));
        return path;
    }

    // The 8 x 8 canvas over black after drawing the image on its left half
    // (world x 0..4, y up) as two triangles; the pixel at (x, y) from the top-left.
    Capture draw(const std::string& path, TrianglesCommand t) {
        auto canvas = OffscreenCanvas::create(8, 8);
        EXPECT_TRUE(canvas);
        FrameInfo frame;
        frame.designSize = frame.frameSize = Size(8, 8);
        frame.clearColor = Color4B(0, 0, 0, 255);
        const TriangleVertex v[4] = {{{0, 0}, {0, 4}, Color4B::WHITE},
                                     {{4, 0}, {4, 4}, Color4B::WHITE},
                                     {{4, 8}, {4, 0}, Color4B::WHITE},
                                     {{0, 8}, {0, 0}, Color4B::WHITE}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        t.texture = path;
        t.vertices = v;
        t.vertexCount = 4;
        t.indices = indices;
        t.indexCount = 6;
        canvas->renderer()->beginFrame(frame);
        canvas->renderer()->drawTriangles(t);
        canvas->renderer()->endFrame();
        Capture shot;
        EXPECT_TRUE(canvas->read(shot));
        return shot;
    }
    static Color4B at(const Capture& c, int x, int y) {
        const uint8_t* p = &c.rgba[size_t((y * c.width + x) * 4)];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    std::string dir;
};

void expectColour(const Color4B& got, int r, int g, int b, const char* what) {
    EXPECT_NEAR(got.r, r, 3) << what;
    EXPECT_NEAR(got.g, g, 3) << what;
    EXPECT_NEAR(got.b, b, 3) << what;
}

}  // namespace

TEST_F(SdlTriangles, CoverTheirAreaWithTheImage) {
    const Capture shot = draw(image("red.png", 255, 0, 0, 255), {});
    expectColour(at(shot, 1, 4), 255, 0, 0, "inside");
    expectColour(at(shot, 6, 4), 0, 0, 0, "outside");
}

// Grey 128 with light white and dark red: 128 x 1 + (1 - 128/255) x red.
TEST_F(SdlTriangles, TwoColourTintTurnsTheImagesBlackIntoTheDarkColour) {
    TrianglesCommand t;
    t.twoColour = true;
    t.dark = Color3B(255, 0, 0);
    expectColour(at(draw(image("grey.png", 128, 128, 128, 255), t), 1, 4), 255, 128, 128, "grey");
    t.dark = Color3B(0, 0, 0);
    expectColour(at(draw(image("grey2.png", 128, 128, 128, 255), t), 1, 4), 128, 128, 128, "black dark: plain");
}

// Half-transparent red stored premultiplied (128, 0, 0, 128) covers black
// with red 128; read as straight colours it would be darkened again (64).
TEST_F(SdlTriangles, PremultipliedImagesAreBlendedOnce) {
    const std::string path = image("pma.png", 128, 0, 0, 128);
    TrianglesCommand t;
    t.premultiplied = true;
    expectColour(at(draw(path, t), 1, 4), 128, 0, 0, "premultiplied");
    expectColour(at(draw(path, {}), 1, 4), 64, 0, 0, "straight");
}

// Files the game's own writer never makes (grey, grey and alpha, a palette
// with transparency) read as the same colours; a file that is no PNG draws nothing.
TEST_F(SdlTriangles, EveryPngColourTypeReadsAsItsColours) {
    const auto write = [this](const char* name, png_uint_32 format, const std::vector<uint8_t>& pixels,
                              const std::vector<uint8_t>& colormap = {}) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = png.height = 4;
        png.format = format;
        png.colormap_entries = png_uint_32(colormap.size() / 4);
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0,
                                            colormap.empty() ? nullptr : colormap.data()))
            << png.message;
        return path;
    };
    expectColour(at(draw(write("grey.png", PNG_FORMAT_GRAY, std::vector<uint8_t>(16, 90)), {}), 1, 4), 90, 90, 90,
                 "grey");
    std::vector<uint8_t> ga;
    for (int i = 0; i < 16; ++i) ga.insert(ga.end(), {200, 128});
    expectColour(at(draw(write("ga.png", PNG_FORMAT_GA, ga), {}), 1, 4), 100, 100, 100, "grey, half covering");
    const std::string palette =
        write("palette.png", PNG_FORMAT_RGBA_COLORMAP, std::vector<uint8_t>(16, 1), {0, 0, 0, 0, 40, 160, 220, 255});
    expectColour(at(draw(palette, {}), 1, 4), 40, 160, 220, "palette");
    std::ofstream(dir + "/junk.png") << "not a picture";
    expectColour(at(draw(dir + "/junk.png", {}), 1, 4), 0, 0, 0, "no PNG: nothing drawn");
}
