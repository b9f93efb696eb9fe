// The lists of known failures of the render checks only shrink: a failure
// not on the list fails, and so does an entry that no longer fails anywhere.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "KnownFailures.h"

namespace {

using render::Failure;
using render::KnownFailure;

const std::vector<KnownFailure> kKnown = {
    {"hero-list", "", "btnLevelAmount", "x1 on the header"},
    {"", "480x800", "doubleCoins", "the badge at the side"},
    {"video-offers", "720x1280", "btnAdsCoin* over * figure", "the coin crosses the fight"},
};
const std::vector<std::string> kSizes = {"720x1280", "480x800"};

}  // namespace

TEST(KnownFailures, PassWhenExactlyTheListedOnesFail) {
    const std::vector<Failure> found = {
        {"hero-list", "720x1280", "marketPanel/btnLevelAmount over header", ""},
        {"hero-list", "480x800", "marketPanel/btnLevelAmount over header", ""},
        {"boss", "480x800", "doubleCoins at the side", ""},
        {"video-offers", "720x1280", "AdsAnimation/btnAdsCoin image over hero figure", ""},
        {"video-offers", "720x1280", "AdsAnimation/btnAdsCoin figure over opponent figure", ""},
    };
    render::expectExactlyTheKnownFailures("overlaps", found, kKnown, kSizes);
}

// Each case adds one failure the list does not hold to those it does.
TEST(KnownFailures, AFailureNotOnTheListFails) {
    const struct {
        Failure extra;
        const char* said;
    } cases[] = {
        {{"boss", "720x1280", "doubleCoins", "badge at 720"}, "boss at 720x1280: badge at 720"},  // listed at 480x800
        {{"video-offers", "720x1280", "hero figure over btnAdsCoin", "in another order"}, "in another order"},
        {{"battle", "720x1280", "btnLevelAmount", "on another screen"}, "battle at 720x1280: on another screen"},
    };
    for (const auto& c : cases) {
        std::vector<Failure> found = {
            {"hero-list", "720x1280", "btnLevelAmount", ""},
            {"hero-list", "480x800", "btnLevelAmount", ""},
            {"boss", "480x800", "doubleCoins", ""},
            {"video-offers", "720x1280", "btnAdsCoin over hero figure", ""},
        };
        found.push_back(c.extra);
        EXPECT_NONFATAL_FAILURE(render::expectExactlyTheKnownFailures("overlaps", found, kKnown, kSizes), c.said);
    }
}

// An entry for every size that passes at one of them says where it is fixed.
TEST(KnownFailures, AListedFailureThatNoLongerFailsSaysSo) {
    const std::vector<Failure> found = {
        {"hero-list", "720x1280", "btnLevelAmount", ""},
        {"boss", "480x800", "doubleCoins", ""},
        {"video-offers", "720x1280", "btnAdsCoin over hero figure", ""},
    };
    EXPECT_NONFATAL_FAILURE(render::expectExactlyTheKnownFailures("overlaps", found, kKnown, kSizes),
                            "fixed: btnLevelAmount on hero-list at 480x800");
}
