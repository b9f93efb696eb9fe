// Render checks over every screen docs/screenshots.tbs pictures, played at
// three phone sizes (ScreenTour.h):
// - proportions: every element's size over the UI scale is the same design
//   size at the three sizes (within 5 %), except what is meant to fill the
//   window;
// - overlaps: no element is drawn over another of a different widget, unless
//   it sits wholly on it or the pair is listed as meant; nothing but the
//   window-wide bars touches the window's sides;
// - contrast: every text reads against what is actually drawn behind it.
// Each check lists the failures it knows of on today's screens and passes when
// exactly those fail (KnownFailures.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KnownFailures.h"
#include "ScreenElements.h"
#include "ScreenTour.h"

namespace {

using render::Failure;
using render::KnownFailure;
using screen::Element;
using screen::Kind;

struct Phone {
    int width, height;
    double uiScale;  // what the start-up rules give this window
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Phone kPhones[] = {{720, 1280, 1.125}, {480, 800, 0.75}, {1080, 1920, 1.5}};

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
    {"colour", true, true, "dimmers and window backdrops cover the whole window"},
    {"marketBackground", true, true, "the market's backdrop spans the window and reaches to its top"},
    {"image bg-artifact-list.png", true, true, "the artifact tab's backdrop fills the market"},
    {"image bg-iap.png", true, true, "the store's backdrop fills the market"},
    {"image bg-buy-artifact.png", true, true, "the brewing window covers the whole window"},
    {"image bg-achievementList.png", true, true, "the achievements window covers the whole window"},
    {"image bg-header-", true, false, "the tabs' headers span the window"},
    {"image bg-inapp-header.png", true, false, "the store's section headers span the market"},
};

const Filler* fillerOf(const std::string& key) {
    for (const Filler& f : kFillers)
        if (contains(key, f.element)) return &f;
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
const std::vector<KnownFailure> kKnownProportions = {
    {"artifact-update", "480x800 1080x1920", "btnUpdateSlot0/",
     "the artifact slot's icon, price and level keep one pixel size at every window size"},
    {"", "1080x1920", "marketPanel",
     "the market's contents are drawn at the window's width over 640 (1.69), not at the UI scale 1.5"},
    {"achievements", "1080x1920", "achievementList",
     "the achievements window's contents are drawn at 1.69, not at the UI scale 1.5"},
    {"", "480x800 1080x1920", "btnAdsCoin figure", "the wandering coin is scaled by the UI scale twice"},
    {"video", "1080x1920", "VideoOverlay/",
     "the video's title and countdown are drawn at 1.69, not at the UI scale 1.5"},
    {"", "1080x1920", "nextOpponent figure",
     "the waiting opponent is drawn about 15 % larger than at the other sizes once the video offers are up"},
};

}  // namespace

// The same element at the three sizes is the same design size: its size over
// the UI scale. Elements cut off by the window or a list's clip at one size,
// or not drawn at all three, are left out.
TEST(ScreenProportionCheck, EveryElementKeepsItsDesignSizeAtTheThreeSizes) {
    std::vector<Played> tours;
    for (const Phone& phone : kPhones) tours.push_back(play(phone));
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
            const Filler* filler = fillerOf(key);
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
                found.push_back({name, tours[k].phone.name(), key, why.str()});
            }
        }
    }
    EXPECT_GT(compared, 500) << "the tour compared too few elements to mean anything";
    std::vector<std::string> sizes;
    for (const Phone& phone : kPhones) sizes.push_back(phone.name());
    render::expectExactlyTheKnownFailures("proportions", found, kKnownProportions, sizes);
}
