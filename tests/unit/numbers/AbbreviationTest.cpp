// Short labels of amounts: every worked example plus the labels of odd input.
#include <gtest/gtest.h>

#include <string>

#include "numbers/ClickerCalculation.h"

namespace {

// The value holds a mantissa text and, where given, an exponent text.
struct LabelCase {
    BigNumber value;
    const char* label;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LabelCase.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.label; }

// Instantiated suites carry a prefix, as in Examples/Abbreviation, which keeps them apart from the
// plain tests of the same name below.
class Abbreviation : public testing::TestWithParam<LabelCase> {};
TEST_P(Abbreviation, Label) {
    EXPECT_EQ(ClickerCalculation::getAbbreviationForValue(GetParam().value), GetParam().label);
}

std::string nines(size_t n) { return std::string(n, '9'); }

// Digits are cut and never rounded: 12345 gives 12.34K. Suffixes end at 66 digits. Beyond that the
// number after the e is the total digit count, and up to three digits stand before the point: 12
// with exponent 100 has 102 digits and reads 120.00e102.
INSTANTIATE_TEST_SUITE_P(Examples, Abbreviation,
                         testing::Values(LabelCase{{"0"}, "0"}, LabelCase{{"999"}, "999"}, LabelCase{{"5", "2"}, "500"},
                                         LabelCase{{"1000"}, "1.00K"}, LabelCase{{"12345"}, "12.34K"},
                                         LabelCase{{"123456"}, "123.45K"}, LabelCase{{"999999"}, "999.99K"},
                                         LabelCase{{"1234567"}, "1.23M"}, LabelCase{{"5", "3"}, "5.00K"},
                                         LabelCase{{"1234567890"}, "1.23B"}, LabelCase{{"1000000000"}, "1.00B"},
                                         LabelCase{{"1", "15"}, "1.00q"}, LabelCase{{nines(64)}, "9.99v"},
                                         LabelCase{{nines(66)}, "999.99v"}, LabelCase{{nines(67)}, "9.99e67"},
                                         LabelCase{{"12", "100"}, "120.00e102"}, LabelCase{{"5e3"}, "5e3"}));

INSTANTIATE_TEST_SUITE_P(CaseSensitiveSuffixes, Abbreviation,
                         testing::Values(LabelCase{{"1", "12"}, "1.00t"}, LabelCase{{"1", "42"}, "1.00T"},
                                         LabelCase{{"1", "18"}, "1.00Q"}, LabelCase{{"1", "45"}, "1.00Qt"},
                                         LabelCase{{"1", "57"}, "1.00O"}, LabelCase{{"1", "27"}, "1.00o"}));

// A wrong number of parts or a mantissa that is no number reads as 0, while a bad exponent only
// counts as 0 and leaves the mantissa. Leading zeros are dropped from both.
INSTANTIATE_TEST_SUITE_P(OddInput, Abbreviation,
                         testing::Values(LabelCase{{}, "0"}, LabelCase{{"1", "2", "3"}, "0"},
                                         LabelCase{{"0", "5"}, "0"}, LabelCase{{"0012345"}, "12.34K"},
                                         LabelCase{{"12", "000003"}, "12.00K"}, LabelCase{{"abc"}, "0"},
                                         LabelCase{{""}, "0"}, LabelCase{{"5", "x"}, "5"},
                                         LabelCase{{"123", "100000000000000000000"}, "1.23e100000000000000000003"},
                                         LabelCase{{"1234", "100000000000000000000"}, "12.34e100000000000000000004"}));

TEST(Abbreviation, TwoTextFormMatchesValueForm) {
    EXPECT_EQ(ClickerCalculation::getAbbreviationForValue("12", "100"), "120.00e102");
    // A first text that already contains an e is returned as it is, and the second is ignored.
    EXPECT_EQ(ClickerCalculation::getAbbreviationForValue("5e3", "7"), "5e3");
}

TEST(Abbreviation, SuffixTable) {
    const char* expected[] = {"K", "M", "B", "t",  "q",  "Q",  "s",  "S", "o", "n", "d",
                              "U", "D", "T", "Qt", "Qd", "Sd", "St", "O", "N", "v"};
    // k counts groups of three digits after the leading one, so K is 1 and v is 21. The array
    // starts at 0, hence k - 1.
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(ClickerCalculation::getIterationForAbbreviation(k), expected[k - 1]) << k;
    EXPECT_EQ(ClickerCalculation::getIterationForAbbreviation(0), "");
    EXPECT_EQ(ClickerCalculation::getIterationForAbbreviation(22), "");
}

}  // namespace
