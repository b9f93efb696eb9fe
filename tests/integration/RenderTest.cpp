// Scenes drawn by the SDL backend into a picture, checked region by region:
// placement, tint and opacity through the parent chain, rotation and mirroring,
// text in its box, colour layers, bar progress, clipping; the script command
// `screenshot`; the window's mouse and lifecycle.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "RenderCheck.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Png.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/ScriptHooks.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlGLView.h"
#include "engine/sdl/SdlRenderer.h"

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

namespace {

// The text tests need this font file installed on the machine; the alignment test asserts
// hasFont() so that a missing font is reported as such.
const char* const kFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Compares channel by channel, limit included, and ignores alpha. With the default of 12, a grey
// of 128 passes for a wanted 127, which leaves room for rounding in blending.
bool near(const Color4B& c, const Color4B& want, int tolerance = 12) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Gives each test a fresh director, an empty running scene and a temporary folder for its images.
// Frame and design size are both 720 x 1280, so one world unit is one frame pixel and the tests
// can state positions as plain numbers. Tests add nodes to `scene`, then call frame() to get the
// picture they check.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/tapbattle-render-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // The closing slash lets image() and the tests append a file name directly.
        dir = std::string(pattern) + "/";
        // Clears what an earlier test left in the shared director before the new view and scene go
        // in.
        engine::Director::reset();
        engine::GLView* view = engine::GLView::create("render");
        view->setFrameSize(720, 1280);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::NO_BORDER);
        director()->setOpenGLView(view);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::reset();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // A w x h image whose pixel (x, y from the top-left) is paint(x, y).
    std::string image(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& paint) {
        // Rows run from the top, four bytes per pixel in the order r, g, b, a. The size_t casts
        // keep the products out of int arithmetic.
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color4B c = paint(x, y);
                uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        const std::string path = dir + name + ".png";
        // A failed write marks the test as failed but still returns the path, so the caller goes
        // on and may fail again on loading it.
        EXPECT_TRUE(engine::writePng(path, w, h, rgba));
        return path;
    }
    std::string white(int w, int h) {
        // The size is part of the file name, so images of different sizes within one test do not
        // overwrite each other.
        return image("white" + std::to_string(w) + "x" + std::to_string(h), w, h,
                     [](int, int) { return Color4B::WHITE; });
    }
    // Left half red, right half blue.
    std::string redBlue(int w, int h) {
        // For a width of 40, columns 0 to 19 are red and 20 to 39 blue.
        return image("redblue", w, h, [w](int x, int) { return x < w / 2 ? Color4B::RED : Color4B::BLUE; });
    }

    // Runs one step of a sixtieth of a second, then captures the scene. Nodes must be added and
    // set up before the call.
    render::Picture frame(const std::string& name) {
        director()->mainLoop(1.0f / 60);
        render::Picture pic = render::capture();
        EXPECT_TRUE(pic.ok()) << pic.error;
        // HasFailure() covers the whole test so far, so a failure in an earlier table row also
        // keeps the pictures of later rows. Checks on the returned picture run after this point; a
        // test that wants them to keep it calls saveForFailure itself.
        if (HasFailure()) pic.saveForFailure(name);
        return pic;
    }

    std::string dir;
    engine::Scene* scene = nullptr;
};

TEST_F(RenderTest, SpritesLandInTheirBoxWithTintAndOpacityOfTheWholeChain) {
    struct Case {
        const char* name;
        std::function<void(engine::Node* parent, engine::Sprite* s)> setup;
        Rect box;  // where the sprite must show, in world units
        Color4B colour;
    };
    // The boxes are worked out by hand from a 10 x 10 white image, not read back from the nodes,
    // so a mistake in the engine's own bounding boxes cannot hide a drawing mistake.
    const Case cases[] = {
        {"bottom-left anchor, scale 4",
         [](engine::Node*, engine::Sprite* s) {
             // With the anchor in the corner, the position is the box's bottom-left: 10 * 4 = 40
             // units each way from (100, 100).
             s->setAnchorPoint({0, 0});
             s->setPosition(100, 100);
             s->setScale(4);
         },
         {100, 100, 40, 40},
         Color4B::WHITE},
        {"centre anchor, scale x 3",
         [](engine::Node*, engine::Sprite* s) {
             // No anchor is set, so the case relies on the centred default: 30 wide and 10 high
             // around (300, 300) starts at (285, 295).
             s->setPosition(300, 300);
             s->setScale(3, 1);
         },
         {285, 295, 30, 10},
         Color4B::WHITE},
        {"parent moved and scaled",
         [](engine::Node* p, engine::Sprite* s) {
             // The child's offset is scaled along with its size: 200 + 10 * 2 = 220, 600 + 20 * 2
             // = 640, and 10 * 2 = 20 for each side.
             p->setPosition(200, 600);
             p->setScale(2);
             s->setAnchorPoint({0, 0});
             s->setPosition(10, 20);
         },
         {220, 640, 20, 20},
         Color4B::WHITE},
        {"tint",
         [](engine::Node*, engine::Sprite* s) {
             s->setAnchorPoint({0, 0});
             s->setPosition(400, 900);
             s->setScale(5);
             // A tint multiplies the texture, so on a white image the result is the tint itself.
             s->setColor({255, 0, 0});
         },
         {400, 900, 50, 50},
         Color4B::RED},
        {"half-transparent parent over black",
         [](engine::Node* p, engine::Sprite* s) {
             // Opacity is set on the parent alone, so the grey appears only if it is passed down:
             // 255 * 128 / 255 = 128 over black.
             p->setOpacity(128);
             s->setAnchorPoint({0, 0});
             s->setPosition(500, 100);
             s->setScale(6);
         },
         {500, 100, 60, 60},
         Color4B(128, 128, 128, 255)},
        {"invisible parent",
         [](engine::Node* p, engine::Sprite* s) {
             // The sprite itself stays visible; black is expected because hiding a parent hides
             // its children.
             p->setVisible(false);
             s->setAnchorPoint({0, 0});
             s->setPosition(100, 1000);
             s->setScale(5);
         },
         {100, 1000, 50, 50},
         Color4B::BLACK},
    };
    const std::string file = white(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        engine::Sprite* sprite = engine::Sprite::create(file);
        parent->addChild(sprite);
        scene->addChild(parent);
        // Runs after both nodes are in the scene, so the setters act on attached nodes.
        c.setup(parent, sprite);
        const render::Picture pic = frame(std::string("sprite-") + c.name);
        const Rect& b = c.box;
        const Color4B inside = pic.at(b.getMidX(), b.getMidY());
        // Catches a wrong colour; the four points 2 units outside the edges catch a box that is
        // too large or shifted, with room for a blended edge pixel.
        EXPECT_TRUE(near(inside, c.colour)) << "centre " << describe(inside) << ", want " << describe(c.colour);
        // Nothing else on the picture: just outside each edge is still black.
        for (const Vec2 p : {Vec2(b.getMinX() - 2, b.getMidY()), Vec2(b.getMaxX() + 2, b.getMidY()),
                             Vec2(b.getMidX(), b.getMinY() - 2), Vec2(b.getMidX(), b.getMaxY() + 2)})
            EXPECT_TRUE(near(pic.at(p.x, p.y), Color4B::BLACK)) << "outside at " << p.x << ", " << p.y;
        const render::RegionStats s = pic.region(b, Color4B::BLACK);
        // The share of ink catches a box that is only partly filled. Grey 128 counts as ink, being
        // more than 24 from black. The slack of 0.12 allows 36 of the 300 pixels in the 30 x 10
        // case to miss. Black is the wanted colour of the hidden case, hence 0 there.
        EXPECT_NEAR(s.inked, c.colour == Color4B::BLACK ? 0.0 : 1.0, 0.12);
        // Empties the scene for the next case, whose outside points must be black.
        parent->removeFromParentAndCleanup(true);
    }
}

TEST_F(RenderTest, RotationTurnsClockwiseAndMirroringSwapsSides) {
    // A long, thin image: its halves have their middles 10 units from the centre, while its short
    // side reaches just 5. A sprite that failed to turn would leave the points 10 above and below
    // black.
    const std::string file = redBlue(40, 10);
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        Vec2 redAt, blueAt;  // offsets from the sprite's centre
    };
    // Offsets are y up. A clockwise quarter turn takes (x, y) to (y, -x), so red at (-10, 0) goes
    // to (0, 10). Mirroring comes before the turn: red first moves to (10, 0), then to (0, -10).
    const Case cases[] = {
        {"plain", 0, false, false, {-10, 0}, {10, 0}},
        {"90 clockwise: the left end goes up", 90, false, false, {0, 10}, {0, -10}},
        {"-90: the left end goes down", -90, false, false, {0, -10}, {0, 10}},
        {"180", 180, false, false, {10, 0}, {-10, 0}},
        {"mirrored", 0, true, false, {10, 0}, {-10, 0}},
        {"mirrored and turned 90", 90, true, false, {0, -10}, {0, 10}},
        {"upside down keeps the sides", 0, false, true, {-10, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* s = engine::Sprite::create(file);
        s->setPosition(360, 640);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        scene->addChild(s);
        const render::Picture pic = frame(std::string("rotation-") + c.name);
        const Color4B red = pic.at(360 + c.redAt.x, 640 + c.redAt.y);
        const Color4B blue = pic.at(360 + c.blueAt.x, 640 + c.blueAt.y);
        EXPECT_TRUE(near(red, Color4B::RED)) << describe(red);
        EXPECT_TRUE(near(blue, Color4B::BLUE)) << describe(blue);
        s->removeFromParentAndCleanup(true);
    }
}

TEST_F(RenderTest, RotatedChildOfAnUnevenlyScaledParentIsSkewed) {
    // Parent scale (3, 1), child turned 45 degrees: a rhombus, not a rectangle.
    engine::Node* parent = engine::Node::create();
    parent->setPosition(360, 640);
    // The parent's stretch acts after the child's turn, along the parent's axes. The square's
    // sides are then no longer at right angles, which no mix of one rotation and one scale can
    // reproduce.
    parent->setScale(3, 1);
    engine::Sprite* s = engine::Sprite::create(white(40, 40));
    // Half the diagonal of a 40-unit square is about 28.3; stretched by 3 it is about 84.9
    // sideways.
    s->setRotation(45);
    parent->addChild(s);
    scene->addChild(parent);
    const render::Picture pic = frame("skew");
    // The rhombus reaches about 85 units left and right and 28 up and down.
    EXPECT_TRUE(near(pic.at(360, 640), Color4B::WHITE));
    // A point is covered when |dx| / 84.9 + |dy| / 28.3 is at most 1. Here 70 / 84.9 is 0.82,
    // inside; the corner points below give 0.82 + 0.85 = 1.67, outside.
    EXPECT_TRUE(near(pic.at(360 - 70, 640), Color4B::WHITE));
    EXPECT_TRUE(near(pic.at(360 + 70, 640), Color4B::WHITE));
    EXPECT_TRUE(near(pic.at(360, 640 + 24), Color4B::WHITE));
    // Its corners' box stays empty where a rectangle would have been drawn.
    EXPECT_TRUE(near(pic.at(360 - 70, 640 + 24), Color4B::BLACK));
    EXPECT_TRUE(near(pic.at(360 + 70, 640 - 24), Color4B::BLACK));
}

TEST_F(RenderTest, TextIsDrawnInItsBoxWithItsAlignmentAndColour) {
    using H = engine::TextHAlignment;
    using V = engine::TextVAlignment;
    struct Case {
        H h;
        V v;
        Rect inkedPart, emptyPart;  // within the 600 x 200 box at (60, 500)
    };
    // Parts are measured from the label's bottom-left with y up, so text at the top lies in y 130
    // to 200. The empty part is where the text would land with another alignment.
    const Case cases[] = {
        {H::LEFT, V::TOP, {0, 130, 150, 70}, {420, 0, 180, 200}},
        {H::RIGHT, V::TOP, {450, 130, 150, 70}, {0, 0, 180, 200}},
        {H::CENTER, V::CENTER, {230, 70, 140, 60}, {0, 0, 120, 200}},
        {H::CENTER, V::BOTTOM, {230, 0, 140, 70}, {0, 130, 600, 70}},
    };
    for (const Case& c : cases) {
        // Two digits in the trace name the case: horizontal alignment first, vertical second, as
        // enum values.
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        engine::Label* label = engine::Label::createWithTTF("HHHH", kFont, 48, engine::Size(600, 200), c.h, c.v);
        ASSERT_NE(label, nullptr);
        // Stops here when the font cannot be loaded, instead of reporting it below as misplaced
        // text.
        ASSERT_TRUE(label->hasFont());
        label->setAnchorPoint({0, 0});
        label->setPosition(60, 500);
        label->setTextColor(Color4B(255, 255, 0, 255));
        scene->addChild(label);
        const render::Picture pic = frame("text");
        // Anchor (0, 0) puts the label's corner at (60, 500), so adding that turns a part into
        // world units: the first inked part becomes (60, 630, 150, 70).
        const Rect in(60 + c.inkedPart.origin.x, 500 + c.inkedPart.origin.y, c.inkedPart.size.width,
                      c.inkedPart.size.height);
        const Rect out(60 + c.emptyPart.origin.x, 500 + c.emptyPart.origin.y, c.emptyPart.size.width,
                       c.emptyPart.size.height);
        // The threshold is low because the strokes cover a small share of the area. The mean
        // colour includes the black between them, so the checks below compare channels by ratio;
        // the + 10 keeps an all-black area from passing.
        const render::RegionStats ink = pic.region(in);
        EXPECT_GT(ink.inked, 0.15) << "no text where it is aligned";
        EXPECT_EQ(pic.region(out).inked, 0.0) << "text outside its place";
        // Yellow: red and green, no blue.
        EXPECT_GT(ink.r, 4 * ink.b + 10);
        EXPECT_GT(ink.g, 4 * ink.b + 10);
        label->removeFromParentAndCleanup(true);
    }
}

TEST_F(RenderTest, LongTextWrapsInsideItsBoxOnTheLinesTheLabelMeasured) {
    engine::Label* label = engine::Label::createWithTTF("one two three four five six seven eight nine ten", kFont, 40,
                                                        engine::Size(300, 400));
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 300);
    scene->addChild(label);
    const render::Picture pic = frame("wrap");
    // The box ends at x = 400; this strip takes in everything to the right of it up to the window
    // edge, at the height of the text.
    EXPECT_EQ(pic.region({401, 250, 319, 500}).inked, 0.0) << "a line runs past the box";
    // Layout measured headless and drawing agree: ink on every measured line
    // from the top of the box, none below the last.
    const int lines = label->getStringNumLines();
    const float lineHeight = label->getLineHeight();
    // With fewer lines the loop below would say little about wrapping.
    ASSERT_GE(lines, 3);
    for (int i = 0; i < lines; ++i)
        EXPECT_GT(pic.region({100, 700 - (i + 1) * lineHeight, 300, lineHeight}).inked, 0.02) << "line " << i;
    // The box's top is at 300 + 400 = 700, so n lines end at 700 - n * lineHeight. The region runs
    // from 250 to 2 units under that: three lines of 50 would end at 550 and leave 250 to 548 to
    // be empty.
    EXPECT_EQ(pic.region({100, 250, 300, 700 - lines * lineHeight - 250 - 2}).inked, 0.0) << "more lines drawn";
    // frame() took its decision before the checks above ran, so this call is what keeps the
    // picture when one of them fails.
    if (HasFailure()) pic.saveForFailure("wrap");
}

TEST_F(RenderTest, ColourLayersAndBarProgressFillTheirShare) {
    // No anchor is set: the layer is expected to grow right and up from its position, over x 50 to
    // 250 and y 50 to 150.
    engine::LayerColor* layer = engine::LayerColor::create(Color4B(0, 0, 255, 255), 200, 100);
    layer->setPosition(50, 50);
    scene->addChild(layer);
    // White at alpha 127 over black gives 255 * 127 / 255 = 127 in each channel.
    engine::LayerColor* dim = engine::LayerColor::create(Color4B(255, 255, 255, 127), 100, 100);
    dim->setPosition(500, 50);
    scene->addChild(dim);

    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(white(100, 20)));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x = 0 pins the fill to the left edge, and a change rate of (1, 0) lets the
    // percentage change the width alone, at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    bar->setPosition(360, 400);
    scene->addChild(bar);

    const render::Picture pic = frame("layers");
    EXPECT_TRUE(near(pic.at(150, 100), Color4B::BLUE));
    // 10 units past the layer's right edge, so a layer drawn too wide shows up here.
    EXPECT_TRUE(near(pic.at(260, 100), Color4B::BLACK));
    EXPECT_TRUE(near(pic.at(550, 100), Color4B(127, 127, 127, 255)));
    // The bar spans x 310..410; a quarter of it, from the left, shows.
    EXPECT_GT(pic.region({311, 392, 23, 16}).inked, 0.95);
    // A quarter of 100 units ends at x = 335. Both regions stay a unit or two clear of that edge,
    // so a blended column there does not decide the result.
    EXPECT_EQ(pic.region({337, 392, 72, 16}).inked, 0.0);

    // The same bar is changed after it has been drawn, so the second picture also shows that a new
    // percentage reaches the screen.
    bar->setPercentage(100);
    const render::Picture full = frame("bar-full");
    EXPECT_GT(full.region({311, 392, 98, 16}).inked, 0.95);
}

TEST_F(RenderTest, ScrollViewsClipWhatLiesOutsideTheirView) {
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(200, 200));
    ASSERT_NE(view, nullptr);
    view->setPosition(100, 800);
    // The content is three times the view in each direction, and the layer fills it, so without
    // clipping green would spill over.
    view->setContentSize(engine::Size(600, 600));
    engine::LayerColor* big = engine::LayerColor::create(Color4B(0, 255, 0, 255), 600, 600);
    view->addChild(big, 0, 1);
    scene->addChild(view);
    const render::Picture pic = frame("clip");
    // Taken from the view itself, so the checks compare the drawing with the area the view says it
    // occupies.
    const Rect viewRect = view->getViewRect();
    EXPECT_GT(pic.region(viewRect).inked, 0.97);
    // The strip to the right of the view, one unit clear of its edge and taller than the view; the
    // last check does the same above it across the full window width.
    const render::RegionStats outside = pic.region({viewRect.getMaxX() + 1, 700, 720 - viewRect.getMaxX() - 1, 580});
    EXPECT_EQ(outside.inked, 0.0) << "the content shows outside the view";
    EXPECT_EQ(pic.region({0, viewRect.getMaxY() + 1, 720, 1280 - viewRect.getMaxY() - 1}).inked, 0.0);
}

// Quads wholly out of sight are not blended, yet a picture never depends on
// where a node was before: one that comes into sight looks the same as one
// that was always there (the smooth scaled copies are kept either way).
TEST_F(RenderTest, ANodeComingIntoSightLooksAsIfItHadAlwaysBeenThere) {
    // Red and green together are different for each pixel, so a small shift or another way of
    // scaling changes the bytes. The largest value is 63 * 4 = 252, which fits a byte.
    const std::string path = image("ramp", 64, 64, [](int x, int y) {
        return Color4B(uint8_t(x * 4), uint8_t(y * 4), uint8_t((x ^ y) * 4), 255);
    });
    engine::Sprite* sprite = engine::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(2.7f);  // stretched: the software renderer keeps a scaled copy
    scene->addChild(sprite);
    director()->mainLoop(1.0f / 60);
    // Each call has its own canvas and renderer, so the three histories do not mix. Two draws with
    // the sprite at firstX make the history; the third, at x = 300, is the one compared.
    const auto picture = [&](float firstX) {
        auto canvas = engine::OffscreenCanvas::create(720, 1280);
        EXPECT_NE(canvas, nullptr);
        engine::Capture shot;
        // Returns an empty capture, which the ASSERT on `stayed` below turns into a stop.
        if (!canvas) return shot;
        sprite->setPosition(firstX, 600);
        director()->drawScene(canvas->renderer());
        director()->drawScene(canvas->renderer());
        sprite->setPosition(300, 600);
        director()->drawScene(canvas->renderer());
        EXPECT_TRUE(canvas->read(shot));
        return shot;
    };
    // Scaled, the sprite is 172.8 wide, so at -900 it ends near -814 and at 1900 it begins near
    // 1814: wholly outside the 720-wide canvas both times.
    const engine::Capture stayed = picture(300), came = picture(-900), fromBelow = picture(1900);
    // Two empty captures would compare equal, so this must come before the comparisons.
    ASSERT_FALSE(stayed.rgba.empty());
    // Compared byte for byte, with no tolerance.
    EXPECT_TRUE(came.rgba == stayed.rgba) << "a sprite that came from the left looks otherwise";
    EXPECT_TRUE(fromBelow.rgba == stayed.rgba) << "a sprite that came from the right looks otherwise";
}

TEST_F(RenderTest, ScreenshotCommandWritesThePictureOfTheFrame) {
    engine::LayerColor* top = engine::LayerColor::create(Color4B(255, 0, 0, 255), 720, 100);
    // Covers y 1180 to 1280, which is rows 0 to 99 of the file, since images count from the top.
    top->setPosition(0, 1180);
    scene->addChild(top);
    director()->mainLoop(1.0f / 60);

    const engine::ScriptHooks::CommandFn* command = engine::ScriptHooks::findCommand("screenshot");
    ASSERT_NE(command, nullptr);
    const std::string path = dir + "shots/frame.png";  // the folder is made
    const engine::ScriptCommandResult ok = (*command)({path});
    ASSERT_EQ(ok.status, 0) << ok.message;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::readPngSize(path, w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // The file holds the frame: decode it and look at the red band and the black middle.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may return another pixel layout. RGBA32 fixes the byte order as r, g, b, a on any
    // machine, which px() relies on.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    auto px = [shot](int x, int y) {
        // Rows are stepped by pitch, as a surface may pad them beyond width * 4.
        const uint8_t* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(px(360, 50), Color4B::RED)) << describe(px(360, 50));
    EXPECT_TRUE(near(px(360, 640), Color4B::BLACK)) << describe(px(360, 640));
    SDL_FreeSurface(shot);

    // Status 2 stands for a wrong number of arguments, here none and two; status 1 for a picture
    // that could not be written.
    EXPECT_EQ((*command)({}).status, 2);
    EXPECT_EQ((*command)({"a.png", "b.png"}).status, 2);
    // No folder can be made under /proc, even by root, so this path fails whoever runs the test.
    EXPECT_EQ((*command)({"/proc/no-such-place/x.png"}).status, 1);
}

// --- the window

struct LifecycleApp : engine::Application {
    // Counts the calls, so a test can tell one report from two for the same change.
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// Runs a hidden SDL window without a display. Tests put made-up events into SDL's queue with
// push() and pushWindow(); nothing happens until view->pollEvents() takes them out, in the order
// they were pushed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before the next
        // call.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        open(360, 640, false);
    }
    // A hidden window on the offscreen driver, whose screen is 1024 x 768.
    void open(int width, int height, bool fitToScreen) {
        // A test may call open() again for another size. The director lets go of the old view
        // first, then the fixture does, and only then is the new window made.
        engine::Director::reset();
        view.reset();
        engine::SdlWindowOptions o;
        o.width = width;
        o.height = height;
        o.software = true;
        o.fitToScreen = fitToScreen;
        o.hidden = true;
        std::string error;
        view = engine::SdlGLView::create(o, &error);
        ASSERT_TRUE(view) << error;
        // The design size equals the requested frame, so touches are reported in frame units even
        // when the window itself is smaller.
        view->setDesignResolutionSize(float(width), float(height), engine::ResolutionPolicy::NO_BORDER);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // Touches as "began x,y" lines, world coordinates.
    void listen() {
        // The listener hangs on a node of the current scene, so listen() must come after the last
        // open(), which replaces the scene.
        engine::Node* target = engine::Node::create();
        scene->addChild(target);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        auto note = [this](const char* what, engine::Touch* t) {
            // Rounded to whole units, since a scaled window gives fractional positions.
            seen.push_back(std::string(what) + " " + std::to_string(int(std::lround(t->getLocation().x))) + "," +
                           std::to_string(int(std::lround(t->getLocation().y))));
        };
        listener->onTouchBegan = [note](engine::Touch* t, engine::Event*) {
            note("began", t);
            // Claims the touch; a listener that returns false here gets no moved, ended or
            // cancelled calls for it.
            return true;
        };
        listener->onTouchMoved = [note](engine::Touch* t, engine::Event*) { note("moved", t); };
        listener->onTouchEnded = [note](engine::Touch* t, engine::Event*) { note("ended", t); };
        listener->onTouchCancelled = [note](engine::Touch* t, engine::Event*) { note("cancelled", t); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    }
    std::vector<std::string> seen;
    void TearDown() override {
        // The order matters: director and view give up the window before SDL's video part is shut
        // down.
        engine::Director::reset();
        view.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    void push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(view->getWindow());
            e.motion.x = x;
            e.motion.y = y;
            // Each motion sent here claims a held left button. The motion before the press in the
            // first test must therefore be dropped for want of a press, not because of this field.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(view->getWindow());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    void pushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(view->getWindow());
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    engine::RefPtr<engine::SdlGLView> view;
    engine::Scene* scene = nullptr;
};

TEST_F(WindowTest, TheMouseIsTheFingerInWorldCoordinates) {
    listen();
    // Window pixels are y-down; the game's world is y-up.
    push(SDL_MOUSEMOTION, 5, 5);  // no button held: no touch
    // The window is 640 high, so y = 40 from the top is 640 - 40 = 600 in the world, and 100
    // becomes 540.
    push(SDL_MOUSEBUTTONDOWN, 10, 40);
    push(SDL_MOUSEMOTION, 30, 100);
    push(SDL_MOUSEBUTTONUP, 30, 100);
    view->pollEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10,600", "moved 30,540", "ended 30,540"}));

    // Minimising in the middle of a press cancels it.
    seen.clear();
    push(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_MOUSEBUTTONUP, 100, 100);
    view->pollEvents();
    // Two lines, not three: the release after the cancel must add nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "began 100,540");
    // Tests the start of the line alone, leaving open at which position the cancel is reported.
    EXPECT_EQ(seen[1].rfind("cancelled", 0), 0u);
}

TEST_F(WindowTest, ASmallScreenGetsTheWholeFrameScaledDownAndTheMouseStillHitsIt) {
    open(720, 1280, true);  // 1280 high on a 768-high screen
    int w = 0, h = 0;
    view->getWindowSize(w, h);
    EXPECT_LE(h, 768);
    // A height of 768 would go with a width of 432, for example; the tolerance allows for
    // whole-pixel sizes.
    EXPECT_NEAR(double(w) / h, 720.0 / 1280, 0.01) << w << " x " << h;
    EXPECT_EQ(view->getFrameSize(), engine::Size(720, 1280)) << "the game's frame must not change";

    listen();
    // A quarter of the window across and down is a quarter of the frame.
    push(SDL_MOUSEBUTTONDOWN, w / 4, h / 4);
    push(SDL_MOUSEBUTTONUP, w / 4, h / 4);
    view->pollEvents();
    ASSERT_EQ(seen.size(), 2u);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(seen[0].c_str(), "began %d,%d", &x, &y), 2) << seen[0];
    // 720 / 4 = 180 across, and 1280 - 320 = 960 up. The division by 4 can drop up to three
    // quarters of a window pixel, and one such pixel is at least 1280 / 768, about 1.7 units, so 3
    // units of slack are enough.
    EXPECT_NEAR(x, 180, 3);
    EXPECT_NEAR(y, 960, 3);

    // What is drawn is the whole frame, at its own size.
    engine::LayerColor* corner = engine::LayerColor::create(Color4B(200, 0, 0, 255), 360, 640);
    corner->setPosition(0, 640);
    scene->addChild(corner);
    // Makes the main loop draw with the window's own renderer.
    engine::Director::getInstance()->setRenderer(view->getRenderer());
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    std::vector<uint8_t> rgba;
    // Read before swapBuffers, because SDL does not promise to keep the drawn content once it is
    // presented. From here w and h hold the size of the picture read, no longer that of the
    // window.
    ASSERT_TRUE(view->getRenderer()->readPixels(w, h, rgba));
    view->swapBuffers();
    // The renderer comes from the view, so the director should not go on holding it after the test
    // has used it.
    engine::Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1280);
    // Row 300, column 100, red byte: rows count from the top, where the layer at y 640 to 1280
    // lies.
    EXPECT_EQ(rgba[(300 * 720 + 100) * 4], 200);  // top-left quarter: red
    EXPECT_EQ(rgba[(1000 * 720 + 600) * 4], 0);   // bottom-right: clear
}

TEST_F(WindowTest, MinimiseAndRestoreAreBackgroundAndForegroundCloseQuits) {
    // The app is not handed to the view; creating it is all the test does for the view's reports
    // to reach it.
    LifecycleApp app;
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_HIDDEN);  // the same absence: reported once
    view->pollEvents();
    EXPECT_EQ(app.background, 1);
    EXPECT_TRUE(view->isInBackground());
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_SHOWN);
    view->pollEvents();
    // Restored and shown both mark the return, and are likewise counted once.
    EXPECT_EQ(app.foreground, 1);
    EXPECT_FALSE(view->windowShouldClose());
    pushWindow(SDL_WINDOWEVENT_CLOSE);
    view->pollEvents();
    // Closing raises a flag for the caller to act on; the view is still usable here.
    EXPECT_TRUE(view->windowShouldClose());
}

TEST_F(WindowTest, TheWindowShowsTheFrameItDrew) {
    // With no position set it covers x 0 to 180, the left half of the 360-wide window.
    engine::LayerColor* half = engine::LayerColor::create(Color4B(0, 200, 0, 255), 180, 640);
    scene->addChild(half);
    engine::Director::getInstance()->setRenderer(view->getRenderer());
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(view->getRenderer()->readPixels(w, h, rgba));
    engine::Director::getInstance()->setRenderer(nullptr);
    // The sizes are checked before px() is used, since it indexes the buffer without a bounds
    // check.
    ASSERT_EQ(w, 360);
    ASSERT_EQ(h, 640);
    auto px = [&](int x, int y) {
        return Color4B(rgba[(y * w + x) * 4], rgba[(y * w + x) * 4 + 1], rgba[(y * w + x) * 4 + 2], 255);
    };
    // x = 90 and x = 270 are the middles of the two halves, well away from the edge at 180.
    EXPECT_TRUE(near(px(90, 320), Color4B(0, 200, 0, 255)));
    EXPECT_TRUE(near(px(270, 320), Color4B::BLACK));
}

}  // namespace
