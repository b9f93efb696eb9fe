/*
 * Exercises the engine's widgets through their public calls: a scrolling table, image sprites, a
 * progress bar, labels and the text measuring beneath them. The table tests use Rows as data
 * source and feed touches through the event dispatcher, then look at which rows have cells and
 * where those lie in the world. The drawing tests hang nodes on the fixture's scene and read back
 * the command list that RecordingRenderer collects. Sprite tests first write their own PNG into
 * the fixture's data directory, so the expected sizes follow from the numbers in the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/Png.h"
#include "engine/ProgressTimer.h"
#include "engine/RecordingRenderer.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"

using namespace engine;

namespace {

// Serves one object as both data source and delegate, and counts what the table asks of it. A cell
// is built only when the table has none to hand back, so created against recycled shows whether
// scrolling reuses cells.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    long count = 100;
    int created = 0, recycled = 0;
    std::vector<long> touched;
    Size tableCellSizeForIndex(TableView*, long) override { return Size(300, 100); }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(300, 100));
            ++created;
        }
        // Set on reused cells too, since a dequeued cell still carries the name of the row it
        // showed before.
        cell->setName("row" + std::to_string(idx));
        return cell;
    }
    long numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
};

}  // namespace

TEST_F(EngineTest, TableViewFillsTopDownReusesCellsAndReportsTheTouchedCell) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(300, 500));
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    // The data source went in through create; the delegate is separate, and touched and recycled
    // are filled through it alone.
    table->setDelegate(&rows);
    table->setPosition(100, 100);
    scene->addChild(table);
    table->reloadData();
    // Rows 0..4 fill the 500-high view, row 0 at the top.
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Five rows of 100 use up the 500 of height, so row 5 would begin exactly at the bottom edge.
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    // The view starts at y 100 and is 500 high, so its top edge is at 600 and row 0 spans 500 to
    // 600.
    EXPECT_NEAR(table->cellAtIndex(0)->getWorldBoundingBox().getMaxY(), 600, 0.01);
    EXPECT_LE(table->getCellsUsed().size(), 6u);
    auto* d = director()->getEventDispatcher();
    d->dispatchTouchBegan(1, Vec2(150, 580));  // inside row 0
    d->dispatchTouchEnded(1, Vec2(150, 580));
    // The braces make a list holding the single index 0, not an empty vector.
    EXPECT_EQ(rows.touched, std::vector<long>{0});
    // Drag up by 1000 units: rows 10..14 come into view, made from recycled cells.
    int before = rows.created;
    d->dispatchTouchBegan(2, Vec2(150, 150));
    // Steps of 50 stop halfway through a row, where six rows are partly in view instead of five.
    // That sixth cell is the one new cell allowed below.
    for (int y = 150; y <= 1150; y += 50) d->dispatchTouchMoved(2, Vec2(150, float(y)));
    d->dispatchTouchEnded(2, Vec2(150, 1150));
    EXPECT_EQ(rows.touched.size(), 1u) << "a drag is not a tap";
    EXPECT_NE(table->cellAtIndex(10), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_GT(rows.recycled, 0);
    EXPECT_LE(rows.created - before, 1) << "scrolling reuses cells instead of making new ones";
    d->dispatchTouchBegan(3, Vec2(150, 580));
    d->dispatchTouchEnded(3, Vec2(150, 580));
    // The finger is where row 0 was; 1000 units of scroll at 100 a row put row 10 there.
    EXPECT_EQ(rows.touched.back(), 10);
    // The offset stays inside the content: dragging far past the end stops at the last row.
    d->dispatchTouchBegan(4, Vec2(150, 150));
    d->dispatchTouchMoved(4, Vec2(150, 160));
    d->dispatchTouchMoved(4, Vec2(150, 99999));
    d->dispatchTouchEnded(4, Vec2(150, 99999));
    EXPECT_NE(table->cellAtIndex(99), nullptr);
    // With the last row resting on the bottom of the view, the content's lower edge meets the
    // view's, which is offset 0.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
    // Fewer rows than fit: they hang from the top.
    rows.count = 2;
    table->reloadData();
    // Two rows take 200 of the 500, so the gap of 300 must be below them and row 0 still touches
    // 600.
    EXPECT_NEAR(table->cellAtIndex(0)->getWorldBoundingBox().getMaxY(), 600, 0.01);
    EXPECT_EQ(table->getCellsUsed().size(), 2u);
}

TEST_F(EngineTest, TableViewClipsWhatLiesOutsideTheView) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(300, 500));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    scene->addChild(table);
    table->reloadData();
    RecordingRenderer rec;
    director()->drawScene(&rec);
    ASSERT_FALSE(rec.commands().empty());
    // The clip has to be the first command and its pop the last, so that whatever the cells draw
    // falls between them.
    EXPECT_EQ(rec.commands().front().kind, RecordingRenderer::Kind::PushClip);
    EXPECT_EQ(rec.commands().front().worldBox, Rect(0, 0, 300, 500));
    EXPECT_EQ(rec.commands().back().kind, RecordingRenderer::Kind::PopClip);
}

TEST_F(EngineTest, SpriteSizeComesFromTheImageAndAMissingImageGivesAnEmptySprite) {
    std::string png = dataDir + "/bar.png";
    ASSERT_TRUE(writePng(png, 40, 10, std::vector<uint8_t>(40 * 10 * 4, 255)));
    Sprite* s = Sprite::create(png);
    EXPECT_EQ(s->getContentSize(), Size(40, 10));
    EXPECT_TRUE(s->hasTexture());
    s->setTextureRect(Rect(0, 0, 20, 10));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // The capture runs just around the failing load, because the message it prints is checked
    // below for the file's name.
    testing::internal::CaptureStderr();
    Sprite* missing = Sprite::create(dataDir + "/nope.png");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
    EXPECT_NE(err.find("nope.png"), std::string::npos);
    // A progress bar shows the share of its sprite from the midpoint along the rate.
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(png));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    // A rate of 1 in x and 0 in y lets the percentage change the width and leaves the height
    // whole.
    bar->setBarChangeRate(Vec2(1, 0));
    struct Case {
        float pct;
        // At 25 per cent of a 40-wide image the width is 10; 250 is held at 100 per cent and gives
        // 40.
        Rect want;
    } cases[] = {{0, Rect::ZERO}, {25, Rect(0, 0, 10, 10)}, {100, Rect(0, 0, 40, 10)}, {250, Rect(0, 0, 40, 10)}};
    for (const auto& c : cases) {
        bar->setPercentage(c.pct);
        Rect r = bar->getVisibleRect();
        EXPECT_NEAR(r.size.width, c.want.size.width, 1e-4) << c.pct;
        EXPECT_NEAR(r.origin.x, c.want.origin.x, 1e-4) << c.pct;
    }
    bar->setMidpoint(Vec2(1, 0.5f));  // grows from the right
    bar->setPercentage(25);
    // The visible quarter is 10 wide and ends at the right edge, so it starts at 40 - 10 = 30.
    EXPECT_NEAR(bar->getVisibleRect().origin.x, 30, 1e-4);
}

TEST_F(EngineTest, LabelsAreMeasuredWithTheFont) {
    Label* shortText = Label::createWithTTF("Hi", kTestFont, 30);
    Label* longText = Label::createWithTTF("Hello there, hero", kTestFont, 30);
    ASSERT_TRUE(shortText->hasFont());
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width * 3);
    // Line height is taken as about 1.15 times the font size, here 34.5, with 5 units of slack for
    // the font's own metrics.
    EXPECT_NEAR(shortText->getContentSize().height, 30 * 1.15, 5);
    Label* bigger = Label::createWithTTF("Hi", kTestFont, 60);
    EXPECT_NEAR(bigger->getContentSize().width, shortText->getContentSize().width * 2, 2);
    // A box wraps the text and keeps its own size.
    Label* boxed = Label::createWithTTF("one two three four five six", kTestFont, 30, Size(120, 300),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    EXPECT_GE(boxed->getStringNumLines(), 3);
    EXPECT_EQ(boxed->getContentSize(), Size(120, 300));
    // Bold uses the bold file beside the regular one: wider text.
    Label* bold = Label::createWithTTF("Hello there, hero", kTestFont, 30);
    bold->enableBold();
    EXPECT_GT(bold->getContentSize().width, longText->getContentSize().width);
    // Empty text takes no room; a missing font still gives a usable estimate.
    EXPECT_EQ(Label::createWithTTF("", kTestFont, 30)->getContentSize().width, 0);
    testing::internal::CaptureStderr();
    Label* nofont = Label::createWithTTF("abc", "fonts/none.ttf", 20);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(nofont->hasFont());
    EXPECT_GT(nofont->getContentSize().width, 0);
}

// A character's share of a width depends on the one before it (kerning) and
// on the size: the same texts measured again, in another order and at
// another size in between, keep their widths.
TEST_F(EngineTest, TextWidthsHoldWhateverWasMeasuredBefore) {
    const std::vector<std::string> texts = {"AV", "A", "V", "VAV", "To", "T.", "AVA"};
    // Fills slots 0 to 6 with the widths at size 20 and 7 to 13 with those at 41. Results are
    // stored by the text's index, not by the turn it was measured in, so a reversed run can be
    // compared slot by slot.
    const auto widths = [&](bool reversed) {
        std::vector<float> out(texts.size() * 2);
        for (size_t n = 0; n < texts.size(); ++n) {
            const size_t i = reversed ? texts.size() - 1 - n : n;
            out[i] = layoutText(kTestFont, 20, texts[i], 0, false).maxWidth;
            out[texts.size() + i] = layoutText(kTestFont, 41, texts[i], 0, false).maxWidth;
        }
        return out;
    };
    const std::vector<float> first = widths(false);
    // Exact equality is intended: the same text at the same size must give the very same float,
    // whatever was measured before it.
    EXPECT_EQ(widths(true), first);
    EXPECT_EQ(widths(false), first);
    EXPECT_LT(first[0], first[1] + first[2]) << "the font kerns A and V";
    EXPECT_NEAR(first[texts.size()], first[0] * 41 / 20, 1) << "AV at 41 against 20";
}

TEST_F(EngineTest, DrawingEmitsQuadsTextAndRectsInWorldSpace) {
    std::string png = dataDir + "/icon.png";
    ASSERT_TRUE(writePng(png, 20, 20, std::vector<uint8_t>(20 * 20 * 4, 128)));
    Sprite* s = Sprite::create(png);
    s->setPosition(100, 100);
    s->setOpacity(128);
    scene->addChild(s);
    Label* l = Label::createWithTTF("Gold", kTestFont, 20);
    l->setTextColor(Color4B::YELLOW);
    s->addChild(l);
    Sprite* hidden = Sprite::create(png);
    hidden->setVisible(false);
    scene->addChild(hidden);
    RecordingRenderer rec;
    director()->setRenderer(&rec);
    frames(1);
    // The recorder is a local, so the director must let go of it before the test returns.
    director()->setRenderer(nullptr);
    // One quad and one text; the invisible sprite adds no command.
    ASSERT_EQ(rec.commands().size(), 2u);
    const auto& quad = rec.commands()[0];
    EXPECT_EQ(quad.kind, RecordingRenderer::Kind::Quad);
    EXPECT_EQ(quad.texture, png);
    // The position is the sprite's centre: 100 less half of 20 gives 90 on both axes.
    EXPECT_EQ(quad.worldBox, Rect(90, 90, 20, 20));
    EXPECT_EQ(quad.opacity, 128);
    const auto& text = rec.commands()[1];
    EXPECT_EQ(text.kind, RecordingRenderer::Kind::Text);
    EXPECT_EQ(text.text, "Gold");
    EXPECT_EQ(text.color.a, 128) << "the parent's opacity cascades";
    // Opacity reaches the alpha alone; yellow's green channel stays at full strength.
    EXPECT_EQ(text.color.g, 255);
}
