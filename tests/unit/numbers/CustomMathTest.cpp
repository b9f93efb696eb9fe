// Digit-text arithmetic: the cases the BigNumber rules lean on.
#include <gtest/gtest.h>

#include <string>

#include "numbers/CustomMath.h"

namespace {

// Malformed text reads as zero here: "1x" comes out smaller than "1", just as the empty text does.
// Leading zeros carry no weight, so "007" is below "10" although it is the longer text.
TEST(CustomMath, IsSmaller) {
    struct Case {
        const char *a, *b;
        bool smaller;
    } cases[] = {{"9", "10", true},   {"10", "9", false}, {"123", "124", true}, {"124", "124", false},
                 {"007", "10", true}, {"0", "0", false},  {"", "1", true},      {"1x", "1", true}};
    for (const auto& c : cases) EXPECT_EQ(CustomMath::isSmaller(c.a, c.b), c.smaller) << c.a << " < " << c.b;
}

// The sum keeps the width of the longer operand, so "000000" + "1" stays six digits wide, and a
// carry out of the top adds one digit. A malformed operand brings neither value nor width: "12a" +
// "5" is "5", not "005".
TEST(CustomMath, Addition) {
    struct Case {
        const char *a, *b, *sum;
    } cases[] = {{"999", "1", "1000"},      {"1", "999", "1000"},       {"0", "0", "0"}, {"000000", "1", "000001"},
                 {"0", "000000", "000000"}, {"999999", "1", "1000000"}, {"", "5", "5"},  {"12a", "5", "5"}};
    for (const auto& c : cases) EXPECT_EQ(CustomMath::addition(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// Unlike the sums, differences lose their leading zeros: "000001" minus "0" is "1". Two empty
// texts still give the digit "0", not an empty text.
TEST(CustomMath, SubtractionIsTheSizeOfTheDifference) {
    struct Case {
        const char *a, *b, *diff;
    } cases[] = {{"100", "250", "150"}, {"250", "100", "150"}, {"7", "7", "0"},
                 {"1000", "1", "999"},  {"000001", "0", "1"},  {"", "", "0"}};
    for (const auto& c : cases) EXPECT_EQ(CustomMath::subtraction(c.a, c.b), c.diff) << c.a << " - " << c.b;
}

TEST(CustomMath, Multiplication) {
    struct Case {
        const char *a, *b, *product;
    } cases[] = {{"50", "107", "5350"},
                 {"0", "123", "0"},
                 {"", "123", "0"},
                 {"123", "", "0"},
                 {"999999999", "999999999", "999999998000000001"},
                 {"123456789012345678901234567890", "10", "1234567890123456789012345678900"}};
    for (const auto& c : cases) EXPECT_EQ(CustomMath::multiplication(c.a, c.b), c.product) << c.a << " x " << c.b;
}

// A divisor of zero or below gives "0". The INT64_MAX rows strain the running remainder: before
// the last digit of 18446744073709551615 it is 1844674407370955161, and bringing down the 5 makes
// a number that no longer fits in int64_t.
TEST(CustomMath, DivisionByInteger) {
    struct Case {
        const char* a;
        int64_t d;
        const char* q;
    } cases[] = {{"12345", 100, "123"},
                 {"99", 100, "0"},
                 {"", 100, "0"},
                 {"100", 100, "1"},
                 {"5", 0, "0"},
                 {"5", -1, "0"},
                 {"1000000000000000000000", 7, "142857142857142857142"},
                 {"18446744073709551615", INT64_MAX, "2"},
                 {"9223372036854775806", INT64_MAX, "0"}};
    for (const auto& c : cases) EXPECT_EQ(CustomMath::division(c.a, c.d), c.q) << c.a << " / " << c.d;
}

// The divisor is a text here, which selects the other overload. A shorter dividend gives "0", and
// so does the divisor "0".
TEST(CustomMath, DivisionByLongText) {
    EXPECT_EQ(CustomMath::division("10000000000000000000000000000000000000000", "12345678901234567890123"),
              "810000007290000066");
    EXPECT_EQ(CustomMath::division("5", "12345678901234567890123"), "0");
    EXPECT_EQ(CustomMath::division("5", "0"), "0");
}

}  // namespace
