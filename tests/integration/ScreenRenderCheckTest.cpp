// Render checks over every screen docs/screenshots.tbs pictures, played at
// three phone sizes (ScreenTour.h):
// - proportions: every element's size over the UI scale is the same design
//   size at the three sizes (within 5 %), except what is meant to fill the
//   window;
// - overlaps: no element is drawn over another of a different widget, unless
//   it sits wholly on a plate or card of its own panel or the pair is listed
//   as meant; what is laid on a card stays on what the card draws;
//   only what is listed reaches the window's left or right side;
// - contrast: every text reads against what is actually drawn behind it.
// Each check lists the failures it knows of on today's screens and passes when
// exactly those fail (KnownFailures.h).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KnownFailures.h"
#include "PhoneSizeFixture.h"
#include "ScreenElements.h"
#include "ScreenTour.h"
#include "TextContrast.h"
#include "engine/Sprite.h"
#include "game/GameApp.h"

namespace {

using render::Failure;
using render::KnownFailure;
using screen::Element;
using screen::Kind;

using Phone = Window;

bool contains(const std::string& key, const char* part) { return key.find(part) != std::string::npos; }

// ---------------------------------------------------------------- what fills the window

// Elements sized by the window rather than by the UI scale: in the proportion
// check the dimension named is not compared; in the overlap check anything may
// lie on them.
struct Filler {
    const char* element;  // a part of the key
    bool width, height;   // the dimension that follows the window
    const char* why;
};
const Filler kFillers[] = {
    {"background image bg-", true, true, "the battle's sky fills the window"},
    {"image stage-", true, true, "the stage tiles span the window and scroll through it"},
    {"marketBackground", true, true, "the market's backdrop spans the window and reaches to its top"},
    {"image bg-artifact-list.png", true, true, "the artifact tab's backdrop fills the market"},
    {"image bg-iap.png", true, true, "the store's backdrop fills the market"},
    {"image bg-buy-artifact.png", true, true, "the brewing window covers the whole window"},
    {"image bg-achievementList.png", true, true, "the achievements window covers the whole window"},
    {"image bg-header-", true, false, "the tabs' headers span the window"},
    {"image bg-inapp-header.png", true, false, "the store's section headers span the market"},
    {"image bg-hero-upgrade-list.png", true, false, "the hero upgrade window spans the window's width"},
    {"btnAdsCoin figure", true, false,
     "the wandering coin's shine turns: its drawn width is the turn's phase, and the turn starts when the host's "
     "video has loaded, which the three tours need not share (its height is checked)"},
};

const Filler kDimmer = {"colour", true, true, "a dimmer or a window's backdrop covers the whole window"};

bool coversTheWindow(const Element& e, const Phone& phone) {
    return e.shown.size.width * e.shown.size.height >= 0.95f * float(phone.width) * float(phone.height);
}

const Filler* fillerOf(const Element& e, const Phone& phone) {
    if (e.kind == Kind::Colour && coversTheWindow(e, phone)) return &kDimmer;
    for (const Filler& f : kFillers)
        if (contains(e.key, f.element)) return &f;
    return nullptr;
}

// ---------------------------------------------------------------- the tours

struct Shot {
    std::vector<Element> elements;
};
using Screens = std::map<std::string, Shot>;

// The screens of one tour, in the script's order.
struct Played {
    Phone phone;
    std::vector<std::string> order;
    Screens screens;
};

Played play(const Phone& phone, const std::function<void(const std::string&, Shot&)>& more = nullptr) {
    Played p{phone, {}, {}};
    tour::Tour t(phone.width, phone.height);
    t.play([&](const std::string& name) {
        // The design sizes are worked out at the scale the table gives: it must be the game's.
        if (p.order.empty()) {
            EXPECT_NEAR(GameApp::sharedApplication()->screenContext().frame.scale, phone.uiScale, 1e-4)
                << "the game lays out " << sizeName(phone) << " at another UI scale";
        }
        Shot& shot = p.screens[name];
        shot.elements = screen::collect();
        p.order.push_back(name);
        if (more) more(name, shot);
    });
    return p;
}

// ---------------------------------------------------------------- proportions

// The size an element is drawn at, in design units: what the proportion check compares.
struct DesignSize {
    double width = 0, height = 0, font = 0;  // font: the text's size on screen (texts only)
};

DesignSize designSize(const Element& e, double uiScale) {
    DesignSize d;
    d.width = e.box.size.width / uiScale;
    d.height = e.box.size.height / uiScale;
    d.font = e.fontSize / uiScale;
    if (e.boxed) d.width = d.height = 0;
    return d;
}

// Two design sizes agree within 5 %, or within one pixel of the smallest window
// (rounding of whole-pixel text and image sizes).
bool agree(double a, double b) {
    const double hi = std::max(a, b), lo = std::min(a, b);
    return hi - lo <= std::max(0.05 * hi, 1.0 / 0.75);
}

// Known on today's screens; each entry names the fault the player sees.
const std::vector<KnownFailure> kKnownProportions = {};

}  // namespace

// The same element at the three sizes is the same design size: its size over
// the UI scale. Elements cut off by the window or a list's clip at one size,
// or not drawn at all three, are left out.
TEST(ScreenProportionCheck, EveryElementKeepsItsDesignSizeAtTheThreeSizes) {
    std::vector<Played> tours;
    for (const Phone& phone : kPhoneSizes) tours.push_back(play(phone));
    std::vector<Failure> found;
    int compared = 0;
    for (const std::string& name : tours[0].order) {
        std::map<std::string, std::vector<const Element*>> byKey;
        for (const Played& p : tours)
            for (const Element& e : p.screens.at(name).elements) byKey[e.key].push_back(&e);
        for (const auto& [key, at] : byKey) {
            if (at.size() != tours.size() || std::any_of(at.begin(), at.end(), [](auto* e) { return e->clipped; }))
                continue;
            ++compared;
            const Filler* filler = fillerOf(*at[0], tours[0].phone);
            std::vector<DesignSize> d;
            for (size_t k = 0; k < at.size(); ++k) d.push_back(designSize(*at[k], tours[k].phone.uiScale));
            // The middle of the three is the element's design size; a size
            // that strays from it is where the element is drawn wrong.
            auto middle = [&](auto field) {
                std::vector<double> v;
                for (const DesignSize& x : d) v.push_back(field(x));
                std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
                return v[v.size() / 2];
            };
            const double font = middle([](const DesignSize& x) { return x.font; });
            const double width = middle([](const DesignSize& x) { return x.width; });
            const double height = middle([](const DesignSize& x) { return x.height; });
            for (size_t k = 0; k < d.size(); ++k) {
                const bool same = agree(font, d[k].font) &&
                                  (filler && filler->width ? true : agree(width, d[k].width)) &&
                                  (filler && filler->height ? true : agree(height, d[k].height));
                if (same) continue;
                std::ostringstream why;
                why.precision(4);
                why << key << " is " << d[k].width << " x " << d[k].height;
                if (d[k].font > 0) why << " (font " << d[k].font << ")";
                why << " design units, not " << width << " x " << height;
                if (font > 0) why << " (font " << font << ")";
                why << " as at the other sizes";
                found.push_back({name, sizeName(tours[k].phone), key, why.str()});
            }
        }
    }
    EXPECT_GT(compared, 500) << "the tour compared too few elements to mean anything";
    std::vector<std::string> sizes;
    for (const Phone& phone : kPhoneSizes) sizes.push_back(sizeName(phone));
    render::expectExactlyTheKnownFailures("proportions", found, kKnownProportions, sizes);
}

// ---------------------------------------------------------------- overlaps

namespace {

// Overlaps that are meant: an element whose key holds `over` drawn over one
// whose key holds `under`.
struct Meant {
    const char* over;
    const char* under;
    const char* why;
};
const Meant kMeantOverlaps[] = {
    // The market rises over the battle: what of the battle lies below its top is covered.
    {"marketPanel", " figure", "the raised market covers the stage's lower part"},
    {"marketPanel", "battleBar/", "the raised market covers the skill bar"},
    {"marketPanel", "manaBar", "the raised market covers the mana bar"},
    {"marketPanel", "lblMana", "the raised market covers the mana bar"},
    {"marketPanel", "coinPlate", "the raised market covers the battle's coin count, which its header repeats"},
    {"marketPanel", "btnAdsCoin", "the raised market covers the wandering coin"},
    // A level-up button's price sits in the line spacing under its caption.
    {"/nodeScore", "/lblLevelUp", "the price and its coin stand under LVL UP inside the button"},
    {"/nodeScore", "/btnLevelUp image", "a level-up button's price is drawn on the button"},
    {"/nodeBuy/", "/nodeBuy/btnBuy image", "an upgrade's price is drawn on its BUY button"},
    {"lblMana", "manaBar", "the mana count is written on its bar"},
    {"Marker image alart-icon.png", "menuTabs/tab20", "a tab's \"!\" badge sits on its corner"},
    {"/lblSkillTime", "/menuSkill/btnSkill", "a running skill's countdown is written on its button"},
    {"btnAdsCoin figure", "btnAdsCoin image", "the wandering coin's figure spins on its own button"},
    // The coin keeps its wandering path; a tap inside the opponent's box still
    // reaches the opponent under it, so crossing the fight costs no taps.
    {"btnAdsCoin", " figure", "the wandering coin crosses the hero and the opponents on its path"},
    {"goalPointer figure", "menuTabs/tab202 image btn-hero.png", "the tutorial's hand taps on the tab it points to"},
};
// Elements meant to reach a side of the window.
const Meant kMeantAtTheSides[] = {
    {"menuTabs/tab20", "menuTabs/tab20", "the tab row spans the window"},
    {"btnAdsCoin", "btnAdsCoin", "the wandering coin flies in from a side and out at the other"},
};
// Effects that pass over the fight for a moment (a number rising from a hit,
// the coins a kill throws, a skill's blast): they may cross anything but a
// text the player reads.
bool passing(const Element& e) {
    return (e.kind == Kind::Text && e.key[0] == '"') || contains(e.key, "image coin-dropped.png") ||
           contains(e.key, "skillAnimation");
}

bool meant(const Meant* list, size_t n, const std::string& over, const std::string& under) {
    for (size_t i = 0; i < n; ++i)
        if (*list[i].over && contains(over, list[i].over) && contains(under, list[i].under)) return true;
    return false;
}

bool isAncestor(const engine::Node* a, const engine::Node* b) {
    for (const engine::Node* n = b; n; n = n->getParent())
        if (n == a) return true;
    return false;
}

// Parts of one widget: one holds the other, or they are children of one node.
bool sameWidget(const Element& a, const Element& b) {
    return isAncestor(a.node, b.node) || isAncestor(b.node, a.node) || a.node->getParent() == b.node->getParent();
}

bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string boxText(const engine::Rect& r) {
    std::ostringstream out;
    out.precision(4);
    out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
    return out.str();
}

// What the player sees of a screen: the elements from the last one that
// covers the whole window on (what lies under a window's dimmer is dimmed on
// purpose, and is checked on its own screen).
size_t firstSeen(const std::vector<Element>& elements, const Phone& phone) {
    size_t first = 0;
    for (size_t i = 0; i < elements.size(); ++i)
        if ((elements[i].kind == Kind::Colour || elements[i].kind == Kind::Image) &&
            coversTheWindow(elements[i], phone))
            first = i;
    return first;
}

// The alpha of the image files' pixels, each file read once.
class ImageAlpha {
public:
    // 0 outside the image or when it cannot be read.
    int at(const std::string& path, float x, float y) {
        auto [it, fresh] = images_.try_emplace(path);
        if (fresh) load(path, it->second);
        const Image& image = it->second;
        const int px = int(std::floor(x)), py = int(std::floor(y));
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return 0;
        return image.alpha[size_t(py) * size_t(image.width) + size_t(px)];
    }

private:
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;
    };
    static void load(const std::string& path, Image& out) {
        SDL_Surface* file = IMG_Load(path.c_str());
        SDL_Surface* rgba = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rgba && SDL_LockSurface(rgba) == 0) {
            out.width = rgba->w;
            out.height = rgba->h;
            out.alpha.resize(size_t(out.width) * size_t(out.height));
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    out.alpha[size_t(y) * size_t(out.width) + size_t(x)] =
                        static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            SDL_UnlockSurface(rgba);
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (file) SDL_FreeSurface(file);
    }
    std::map<std::string, Image> images_;
};

// Whether a sprite draws at a world point: inside it, on a pixel of its image
// that is not transparent.
bool drawsAt(const engine::Sprite* sprite, const engine::Vec2& world, ImageAlpha& images) {
    const engine::Size size = sprite->getContentSize();
    const engine::Rect source = sprite->getTextureRect();
    const engine::Vec2 local = sprite->convertToNodeSpace(world);
    float u = local.x / size.width, v = 1 - local.y / size.height;  // image rows run top down
    if (sprite->isFlippedX()) u = 1 - u;
    if (sprite->isFlippedY()) v = 1 - v;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1 &&
           images.at(sprite->getTexturePath(), source.getMinX() + u * source.size.width,
                     source.getMinY() + v * source.size.height) >= 32;
}

// Of a grid of points where `over` draws, the share where `under` draws
// nothing: what of a shade, a plate or a text laid on a card hangs over the
// card's rounded or shaped edge.
double offTheCard(const Element& over, const engine::Sprite* under, ImageAlpha& images) {
    const auto* overSprite = dynamic_cast<const engine::Sprite*>(over.node);
    const int n = 9;
    int drawn = 0, off = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const engine::Vec2 world(over.shown.getMinX() + (float(i) + 0.5f) / n * over.shown.size.width,
                                     over.shown.getMinY() + (float(j) + 0.5f) / n * over.shown.size.height);
            if (overSprite && !drawsAt(overSprite, world, images)) continue;
            ++drawn;
            if (!drawsAt(under, world, images)) ++off;
        }
    return drawn ? double(off) / drawn : 0;
}

void findOverlaps(const std::string& screenName, const Phone& phone, const std::vector<Element>& elements,
                  std::vector<Failure>& found) {
    const float W = float(phone.width);
    const size_t first = firstSeen(elements, phone);
    static ImageAlpha images;
    for (size_t j = first; j < elements.size(); ++j) {
        const Element& over = elements[j];
        const Filler* filler = fillerOf(over, phone);
        if (filler && filler->height) continue;
        if (!filler && (over.shown.getMinX() <= 1 || over.shown.getMaxX() >= W - 1) &&
            !meant(kMeantAtTheSides, std::size(kMeantAtTheSides), over.key, over.key))
            found.push_back({screenName, sizeName(phone), over.key + " at the side",
                             over.key + " " + boxText(over.shown) + " reaches a side of the window"});
        for (size_t i = first; i < j; ++i) {
            const Element& under = elements[i];
            engine::Rect both;
            const Filler* backdrop = fillerOf(under, phone);
            if ((backdrop && backdrop->height) || !screen::intersect(over.shown, under.shown, both) ||
                both.size.width <= 2 || both.size.height <= 2)
                continue;
            // A shade, a plate or a text laid on a card of its own widget or
            // panel stays on what the card draws.
            if (under.kind == Kind::Image && inside(over.shown, under.shown) &&
                isAncestor(under.node->getParent(), over.node)) {
                const double off = offTheCard(over, static_cast<const engine::Sprite*>(under.node), images);
                if (off > 0.02) {
                    std::ostringstream why;
                    why.precision(2);
                    why << over.key << " " << boxText(over.shown) << " hangs off the drawn part of " << under.key
                        << " (" << off * 100 << " % of it)";
                    found.push_back({screenName, sizeName(phone), over.key + " off " + under.key, why.str()});
                }
                continue;
            }
            if (sameWidget(over, under)) continue;
            if (passing(over) || passing(under)) {
                const Element& other = passing(over) ? under : over;
                if (other.kind != Kind::Text || contains(other.key, "marketPanel")) continue;
            }
            // A text sits on a plate or a card of its own panel.
            if (under.kind != Kind::Text && inside(over.shown, under.shown) &&
                isAncestor(under.node->getParent(), over.node))
                continue;
            if (meant(kMeantOverlaps, std::size(kMeantOverlaps), over.key, under.key)) continue;
            found.push_back(
                {screenName, sizeName(phone), over.key + " over " + under.key,
                 over.key + " " + boxText(over.shown) + " is drawn over " + under.key + " " + boxText(under.shown)});
        }
    }
}

const std::vector<KnownFailure> kKnownOverlaps = {};

// ---------------------------------------------------------------- contrast

const std::vector<KnownFailure> kKnownContrast = {};

// Every text the player sees on the screen, measured on one frame drawn with
// all of them and one drawn without any (so a text's background is what lies
// under the texts; a text that another overlaps gets a frame of its own).
// The passing effects are left out: a damage number rises and fades within a
// second of a tap, red and white in turn over the fight.
// Returns the number of texts measured.
int findUnreadable(const std::string& screenName, const Phone& phone, const std::vector<Element>& elements,
                   std::vector<Failure>& found) {
    std::vector<std::pair<engine::Label*, const Element*>> texts;
    for (size_t i = firstSeen(elements, phone); i < elements.size(); ++i)
        if (auto* label = dynamic_cast<engine::Label*>(elements[i].node); label && !passing(elements[i]))
            texts.emplace_back(label, &elements[i]);
    const render::Picture with = render::capture();
    for (auto& [label, e] : texts) label->setVisible(false);
    const render::Picture without = render::capture();
    for (auto& [label, e] : texts) label->setVisible(true);
    EXPECT_TRUE(with.ok() && without.ok()) << with.error << without.error;
    int measured = 0;
    bool unreadable = false;
    for (auto& [label, e] : texts) {
        // Where another text overlaps its box the frame without all texts would
        // mix the two: that one is measured on a frame without it alone.
        const bool crossed = std::any_of(texts.begin(), texts.end(), [&, e = e](const auto& other) {
            engine::Rect both;
            return other.second != e && screen::intersect(other.second->shown, e->shown, both);
        });
        contrast::Reading r;
        if (!(crossed ? contrast::measure(label, with, phone.uiScale, r)
                      : contrast::measure(label, with, without, phone.uiScale, r)))
            continue;
        ++measured;
        if (r.ratio >= r.needed) continue;
        std::ostringstream why;
        why.precision(3);
        why << e->key << " " << boxText(e->shown) << " reads at " << r.ratio << ":1 against "
            << (r.onOutline ? "its outline" : "what is behind it") << ", needs " << r.needed << ":1";
        found.push_back({screenName, sizeName(phone), e->key, why.str()});
        unreadable = unreadable || !render::listed(found.back(), kKnownContrast);
    }
    // The picture of a failure not known yet, to look at.
    if (unreadable) with.saveForFailure("contrast-" + screenName + "-" + sizeName(phone));
    return measured;
}

class ScreenRenderCheck : public ::testing::TestWithParam<Window> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreenRenderCheck, phoneSizes(), windowName);

TEST_P(ScreenRenderCheck, NothingCoversAnythingElseAndTextReads) {
    const Phone phone = GetParam();
    std::vector<Failure> overlaps, unreadable;
    int texts = 0;
    play(phone, [&](const std::string& name, Shot& shot) {
        findOverlaps(name, phone, shot.elements, overlaps);
        texts += findUnreadable(name, phone, shot.elements, unreadable);
    });
    EXPECT_GT(texts, 200) << "the tour measured only " << texts << " texts";
    render::expectExactlyTheKnownFailures("overlaps", overlaps, kKnownOverlaps, {sizeName(phone)});
    render::expectExactlyTheKnownFailures("contrast", unreadable, kKnownContrast, {sizeName(phone)});
}
