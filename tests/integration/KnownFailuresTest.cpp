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
};
const std::vector<std::string> kSizes = {"720x1280", "480x800"};

}  // namespace

TEST(KnownFailures, PassWhenExactlyTheListedOnesFail) {
    const std::vector<Failure> found = {
        {"hero-list", "720x1280", "marketPanel/btnLevelAmount over header", ""},
        {"hero-list", "480x800", "marketPanel/btnLevelAmount over header", ""},
        {"boss", "480x800", "doubleCoins at the side", ""},
    };
    render::expectExactlyTheKnownFailures("overlaps", found, kKnown, kSizes);
}

TEST(KnownFailures, AFailureNotOnTheListFails) {
    const std::vector<Failure> found = {
        {"hero-list", "720x1280", "btnLevelAmount", ""},
        {"hero-list", "480x800", "btnLevelAmount", ""},
        {"boss", "480x800", "doubleCoins", ""},
        {"boss", "720x1280", "doubleCoins", "badge at 720"},  // listed at 480x800 only
    };
    EXPECT_NONFATAL_FAILURE(render::expectExactlyTheKnownFailures("overlaps", found, kKnown, kSizes),
                            "boss at 720x1280: badge at 720");
}

// An entry for every size that passes at one of them says where it is fixed.
TEST(KnownFailures, AListedFailureThatNoLongerFailsSaysSo) {
    const std::vector<Failure> found = {
        {"hero-list", "720x1280", "btnLevelAmount", ""},
        {"boss", "480x800", "doubleCoins", ""},
    };
    EXPECT_NONFATAL_FAILURE(render::expectExactlyTheKnownFailures("overlaps", found, kKnown, kSizes),
                            "fixed: btnLevelAmount on hero-list at 480x800");
}
