// The rules of BigNumber arithmetic, one table per operation: the worked
// examples the game's numbers are checked against, the cases the rules leave
// open, and malformed operands.
#include <gtest/gtest.h>

#include <string>

#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

std::string digitsOf(char c, size_t n) { return std::string(n, c); }
// The result has n + 1 digits, so pow10(99) is a text of 100 digits.
std::string pow10(size_t n) { return "1" + std::string(n, '0'); }

// Results are compared part by part as texts and not by value, so an expected {"5"} would not
// match {"5", "0"}. Operands may leave the exponent out; expected results spell it out.
struct BinaryCase {
    const char* name;
    BigNumber a, b, expected;
};

// Makes a failure show the name of the case in place of its raw contents.
void PrintTo(const BinaryCase& c, std::ostream* os) { *os << c.name; }

class Addition : public testing::TestWithParam<BinaryCase> {};
TEST_P(Addition, GivesExpectedTexts) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::addition(c.a, c.b), c.expected);
    EXPECT_EQ(CC::addition(c.b, c.a), c.expected) << "addition must not depend on operand order";
}
// Small sums are exact and come back with exponent 0. For huge ones the result keeps the width of
// the mantissas: 9 + 5 = 14 at exponent 200 is cut to 1 at 201. With different exponents the finer
// operand may be cut to the coarser one: 123 at 149 counts as 12 at 150, so 100 + 12 = 112. If the
// longer mantissa has the smaller exponent, the other operand gains zeros instead and nothing is
// lost. One malformed operand makes both count as zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, Addition,
    testing::Values(
        BinaryCase{"carry grows the sum", {"999"}, {"1"}, {"1000", "0"}},
        BinaryCase{"small value cannot change a huge one", {"5", "200"}, {"3"}, {"5", "200"}},
        BinaryCase{"value below one unit of the larger exponent", {"5", "200"}, {"7", "100"}, {"5", "200"}},
        BinaryCase{"100-digit sum is still exact", {pow10(99), "0"}, {"5"}, {pow10(99).substr(0, 99) + "5", "0"}},
        BinaryCase{"exact region expands exponents", {"15", "3"}, {"5"}, {"15005", "0"}},
        BinaryCase{"99 + 99 digits stays exact",
                   {digitsOf('9', 99)},
                   {digitsOf('9', 99)},
                   {"1" + digitsOf('9', 98) + "8", "0"}},
        BinaryCase{"beyond: carry cuts a digit into the exponent", {"9", "200"}, {"5", "200"}, {"1", "201"}},
        BinaryCase{"beyond: same exponents add mantissas", {"12", "150"}, {"30", "150"}, {"42", "150"}},
        BinaryCase{"beyond: smaller exponent loses its last digits", {"100", "150"}, {"123", "149"}, {"112", "150"}},
        BinaryCase{"beyond: larger exponent of the shorter operand gains zeros",
                   {pow10(120)},
                   {"5", "100"},
                   {pow10(120).substr(0, 20) + "5" + digitsOf('0', 100), "0"}},
        BinaryCase{"exponent text keeps its width", {"9", "000150"}, {"1", "000150"}, {"1", "000151"}},
        BinaryCase{"zero mantissa beside an exponent is zero", {"0", "150"}, {"5"}, {"5", "0"}},
        BinaryCase{"leading zeros of a mantissa are ignored", {"007"}, {"3"}, {"10", "0"}},
        BinaryCase{"malformed count: both operands are zero", {"1", "2", "3"}, {"5"}, {"0", "0"}},
        BinaryCase{"empty value: both operands are zero", {}, {"5"}, {"0", "0"}},
        BinaryCase{"non-digit mantissa reads as zero", {"12a"}, {"5"}, {"5", "0"}},
        BinaryCase{"empty and non-digit exponent read as zero", {"5", ""}, {"6", "x"}, {"11", "0"}},
        BinaryCase{"exponent beyond 64 bits",
                   {"2", "100000000000000000000000"},
                   {"3", "100000000000000000000000"},
                   {"5", "100000000000000000000000"}},
        BinaryCase{"exponent beyond 64 bits against a small value",
                   {"2", "100000000000000000000000"},
                   {"3", "7"},
                   {"2", "100000000000000000000000"}}));

// Unlike the addition test, this one runs each case in one order only, because operand order is
// part of what the rows describe.
class Subtraction : public testing::TestWithParam<BinaryCase> {};
TEST_P(Subtraction, GivesExpectedTexts) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::subtraction(c.a, c.b), c.expected);
}
// The result has no sign: 3 minus 5 gives 2, so a caller who needs to know which operand was
// larger must compare first. Equal values give 0 only in the exact region. At exponent 150, 7
// minus 7 reads as one unit, {"1", "150"}, so the result cannot serve as a test for equality
// there. Cutting works as in addition: 123 at 149 counts as 12 at 150, and 100 - 12 = 88.
INSTANTIATE_TEST_SUITE_P(
    Rules, Subtraction,
    testing::Values(
        BinaryCase{"smaller minus larger is the size", {"3", "200"}, {"5", "200"}, {"2", "200"}},
        BinaryCase{"exact region", {"100"}, {"250"}, {"150", "0"}},
        BinaryCase{"equal beyond the exact region reads one unit", {"7", "150"}, {"7", "150"}, {"1", "150"}},
        BinaryCase{"equal in the exact region is zero", {"7"}, {"7"}, {"0", "0"}},
        BinaryCase{"exact with exponents", {"15", "3"}, {"1"}, {"14999", "0"}},
        BinaryCase{"small value cannot change a huge one", {"5", "200"}, {"3"}, {"5", "200"}},
        BinaryCase{"beyond: smaller exponent loses its last digits", {"100", "150"}, {"123", "149"}, {"88", "150"}},
        BinaryCase{"100 digits minus a small value", {pow10(99)}, {"1"}, {digitsOf('9', 99), "0"}},
        BinaryCase{"zero mantissa beside an exponent is zero", {"0", "150"}, {"5"}, {"5", "0"}},
        BinaryCase{"malformed count: both operands are zero", {"1", "2", "3"}, {"5"}, {"0", "0"}}));

class Multiplication : public testing::TestWithParam<BinaryCase> {};
TEST_P(Multiplication, GivesExpectedTexts) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::multiplication(c.a, c.b), c.expected);
}
// If neither operand has an exponent, the whole product is kept. Otherwise it is cut to the length
// of the longer mantissa, and each digit cut raises the exponent by one: 123 x 45 = 5535 becomes
// 553, and 4 + 2 + 1 = 7. The text 000000 already counts as an exponent, so 50 x 100 = 5000 is cut
// to 500 with 000001, which keeps its width. Zero times a value with an exponent keeps that
// exponent: {"0", "5"}.
INSTANTIATE_TEST_SUITE_P(
    Rules, Multiplication,
    testing::Values(BinaryCase{"an exponent limits the digits to the longer mantissa", {"5", "1"}, {"3"}, {"1", "2"}},
                    BinaryCase{"exact case", {"50"}, {"107"}, {"5350", "0"}},
                    BinaryCase{"exponent 000000 is not the text 0", {"50"}, {"100", "000000"}, {"500", "000001"}},
                    BinaryCase{"cut digits go into the exponent", {"123", "4"}, {"45", "2"}, {"553", "7"}},
                    BinaryCase{"exact case keeps the full product",
                               {digitsOf('9', 60)},
                               {digitsOf('9', 60)},
                               {digitsOf('9', 59) + "8" + digitsOf('0', 59) + "1", "0"}},
                    BinaryCase{"no cut when the product fits", {"2", "10"}, {"3", "5"}, {"6", "15"}},
                    BinaryCase{"zero times a value with exponent", {"0"}, {"3", "5"}, {"0", "5"}},
                    BinaryCase{"malformed count: both operands are zero", {}, {"5", "3"}, {"0", "0"}},
                    BinaryCase{"exponents beyond 64 bits add as text",
                               {"2", "99999999999999999999999"},
                               {"3", "1"},
                               {"6", "100000000000000000000000"}}));

class Division : public testing::TestWithParam<BinaryCase> {};
TEST_P(Division, GivesExpectedTexts) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::division(c.a, c.b), c.expected);
}
// Mantissas are divided as whole numbers and exponents subtracted. If that quotient is 0, digits
// move from the exponent to the dividend: 5 at exponent 3 becomes 5000, and 5000 / 7 = 714. At
// most 99 digits move, so 1 at 150 divided by 3 gives 99 threes and leaves exponent 51. A larger
// exponent in the divisor shortens the result: 12345 / 100 = 123. Division by zero gives zero and
// does not fail.
INSTANTIATE_TEST_SUITE_P(
    Rules, Division,
    testing::Values(
        BinaryCase{"quotient keeps only whole digits", {"12345"}, {"100"}, {"123", "0"}},
        BinaryCase{"exponent difference drops leading zeros", {"500", "000001"}, {"100"}, {"5", "1"}},
        BinaryCase{"exponents subtract", {"84", "10"}, {"2", "3"}, {"42", "7"}},
        // Left open by the rules: digits are taken back from the exponent.
        BinaryCase{"zero quotient takes digits back", {"5", "3"}, {"100"}, {"50", "0"}},
        BinaryCase{"zero quotient takes all digits back", {"5", "3"}, {"7"}, {"714", "0"}},
        BinaryCase{"zero quotient, exponent too small to help", {"5", "1"}, {"100"}, {"0", "0"}},
        BinaryCase{"take-back keeps 99 digits of a long quotient", {"1", "150"}, {"3"}, {digitsOf('3', 99), "51"}},
        BinaryCase{
            "divisor longer than 64 bits", {pow10(40)}, {"12345678901234567890123"}, {"810000007290000066", "0"}},
        BinaryCase{
            "long divisor with exponents", {"1", "45"}, {"12345678901234567890123", "5"}, {"810000007290000066", "0"}},
        BinaryCase{"divisor exponent above the dividend's", {"12345"}, {"1", "2"}, {"123", "0"}},
        BinaryCase{"divisor exponent beyond every digit", {"5"}, {"1", "3"}, {"0", "0"}},
        BinaryCase{"zero divisor", {"5", "3"}, {"0"}, {"0", "0"}},
        BinaryCase{"zero dividend beside an exponent", {"0", "7"}, {"3"}, {"0", "0"}},
        BinaryCase{"malformed count: both operands are zero", {"1", "2", "3"}, {"5"}, {"0", "0"}}));

// The divisor is a plain 64-bit integer here, so signs become possible, which the text form of the
// operands does not offer.
struct IntDivisionCase {
    const char* name;
    BigNumber a;
    int64_t d;
    BigNumber expected;
};
void PrintTo(const IntDivisionCase& c, std::ostream* os) { *os << c.name; }

class DivisionByInteger : public testing::TestWithParam<IntDivisionCase> {};
// The rows shared with the table above, such as 5 at exponent 3 divided by 100, must give the same
// texts through either overload.
TEST_P(DivisionByInteger, MatchesDivisionByItsValue) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::division(c.a, c.d), c.expected);
}
// Zero and negative divisors both give {"0", "0"}. The row with INT64_MAX covers the upper end of
// the divisor's range, with a dividend of 30 digits that no 64-bit integer could hold.
INSTANTIATE_TEST_SUITE_P(
    Rules, DivisionByInteger,
    testing::Values(IntDivisionCase{"the usual hundredth", {"500", "000001"}, 100, {"5", "1"}},
                    IntDivisionCase{"largest divisor", {digitsOf('9', 30)}, INT64_MAX, {"108420217248", "0"}},
                    IntDivisionCase{"dividend smaller than divisor", {"99"}, 100, {"0", "0"}},
                    IntDivisionCase{"zero quotient takes digits back", {"5", "3"}, 100, {"50", "0"}},
                    IntDivisionCase{"zero divisor", {"5"}, 0, {"0", "0"}},
                    IntDivisionCase{"negative divisor", {"5"}, -5, {"0", "0"}}));

TEST(DivisionByInteger, TextOverloadSplitsAtE) {
    // Mixes a text dividend with an integer divisor, while the next line passes two texts: 15 / 5
    // = 3 and 3 - 1 = 2, so 3 at exponent 2.
    EXPECT_EQ(CC::division("500e000001", 100), (BigNumber{"5", "1"}));
    EXPECT_EQ(CC::division("15e3", "5e1"), (BigNumber{"3", "2"}));
}

struct CompareCase {
    const char* name;
    BigNumber a, b;
    bool smaller;
};
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class IsSmaller : public testing::TestWithParam<CompareCase> {};
TEST_P(IsSmaller, ComparesValues) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::isSmaller(c.a, c.b), c.smaller);
}
// The comparison is strict, so equal values give false however their digits are split: 15 at 003
// and 150 at 2 are both 15000. The total digit count decides first: 9 at 99 has 100 digits and 1
// at 100 has 101. For equal counts the digits decide, as in 1200 against 1234. A malformed operand
// turns both sides into zero, and zero is not smaller than zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, IsSmaller,
    testing::Values(
        CompareCase{"95 > 90", {"95"}, {"9", "1"}, false}, CompareCase{"1200 < 1234", {"12", "2"}, {"1234"}, true},
        CompareCase{"equal values, same texts", {"15", "3"}, {"15", "3"}, false},
        CompareCase{"equal values, different texts", {"15", "3"}, {"15000"}, false},
        CompareCase{"equal values, exponent with leading zeros", {"15", "003"}, {"150", "2"}, false},
        CompareCase{"fewer digits is smaller", {"9", "99"}, {"1", "100"}, true},
        CompareCase{"leading zeros do not count as digits", {"007"}, {"10"}, true},
        CompareCase{"zero mantissa beside an exponent is zero", {"0", "5"}, {"3"}, true},
        CompareCase{"exponents beyond 64 bits", {"9", "100000000000000000000"}, {"1", "100000000000000000001"}, true},
        CompareCase{"malformed count: both zero", {"1", "2", "3"}, {"5"}, false},
        CompareCase{"non-digit text reads as zero", {"abc"}, {"1"}, true}));

TEST(IsSmaller, TextOverloadSplitsAtE) {
    EXPECT_TRUE(CC::isSmaller("12e2", "1234"));
    // 9e1 is 90, so a comparison of the mantissas alone, 95 against 9, would not be enough to
    // explain the order.
    EXPECT_FALSE(CC::isSmaller("95", "9e1"));
}

// A float is enough for an exact comparison, since whole numbers from 0 to 100 are represented
// without error.
struct PercentageCase {
    const char* name;
    BigNumber a, b;
    float expected;
};
void PrintTo(const PercentageCase& c, std::ostream* os) { *os << c.name; }

class Percentage : public testing::TestWithParam<PercentageCase> {};
TEST_P(Percentage, IsTheWholePercentageRoundedDown) {
    const auto& c = GetParam();
    EXPECT_EQ(CC::getPercentage(c.a, c.b), c.expected);
}
// The first value is taken as a share of the second and capped at 100. Zero of zero also gives
// 100, so a zero total needs no special care from the caller. Fractions are dropped: 1999 of 2000
// is 99.95 percent and reads 99, so 100 appears only once the first value has reached the second.
// The 61-digit row differs in its last digit alone, which a calculation in doubles would round up
// to 100.
INSTANTIATE_TEST_SUITE_P(
    Rules, Percentage,
    testing::Values(
        PercentageCase{"a quarter", {"30"}, {"120"}, 25.0f}, PercentageCase{"equal is 100", {"120"}, {"120"}, 100.0f},
        PercentageCase{"larger is 100", {"5", "3"}, {"120"}, 100.0f},
        PercentageCase{"zero of zero is 100", {"0"}, {"0"}, 100.0f}, PercentageCase{"zero share", {"0"}, {"120"}, 0.0f},
        PercentageCase{"just under all", {"999999"}, {"1000000"}, 99.0f},
        PercentageCase{"far smaller is 0", {"1"}, {"1", "200"}, 0.0f},
        PercentageCase{"huge exponents", {"2", "100"}, {"3", "100"}, 66.0f},
        PercentageCase{"exponents two apart", {"999", "100"}, {"1", "103"}, 99.0f},
        PercentageCase{"mantissas past 64 bits", {digitsOf('1', 40)}, {digitsOf('3', 40)}, 33.0f},
        PercentageCase{"long mantissas, off by one unit", {digitsOf('9', 60) + "8"}, {digitsOf('9', 61)}, 99.0f},
        PercentageCase{"rounded down not to nearest", {"1999"}, {"2000", "0"}, 99.0f},
        PercentageCase{
            "exponents past 64 bits", {"1", "100000000000000000000"}, {"4", "100000000000000000000"}, 25.0f}));

TEST(IsNumberZero, FollowsTheTexts) {
    EXPECT_TRUE(CC::isNumberZero({}));
    EXPECT_TRUE(CC::isNumberZero({"0"}));
    EXPECT_TRUE(CC::isNumberZero({"0", "0"}));
    // Only the texts count here: a zero mantissa beside an exponent other than 0 is not reported
    // as zero, although addition and comparison treat it as such. Multiplication can produce this
    // form, as in 0 x 3 at exponent 5.
    EXPECT_FALSE(CC::isNumberZero({"0", "5"}));
    EXPECT_FALSE(CC::isNumberZero({"5"}));
    // Three parts are not reported as zero either, while the arithmetic reads such an operand as
    // zero.
    EXPECT_FALSE(CC::isNumberZero({"0", "0", "0"}));
}

TEST(Expansion, WritesOutTheExponent) {
    // The type is spelled out because there is a text overload too, and a bare pair of literals
    // could also match the std::string constructor that takes two iterators.
    EXPECT_EQ(CC::getStringValueForData(BigNumber{"15", "3"}), "15000");
    EXPECT_EQ(CC::getStringValueForData("15e3"), "15000");
    // Leading zeros of the exponent do not matter here: 000001 adds a single zero to 500.
    EXPECT_EQ(CC::getStringValueForData("500e000001"), "5000");
    EXPECT_EQ(CC::getStringValueForData(BigNumber{"15"}), "15");
    EXPECT_EQ(CC::getStringValueForData(BigNumber{}), "0");
    // Too large to write out: the text form instead of exhausting memory.
    EXPECT_EQ(CC::getStringValueForData(BigNumber{"15", "1000000000000"}), "15e1000000000000");
}

TEST(DataSet, FourTextsWithZeroForMissingOrMalformed) {
    using Set = std::vector<std::string>;
    // One malformed operand is enough to turn all four texts into 0, even though the 7 is sound.
    // This is the same outcome as in the malformed rows of the tables above.
    EXPECT_EQ(CC::getDataSet({}, {"7"}), (Set{"0", "0", "0", "0"}));
    EXPECT_EQ(CC::getDataSet({"7"}, {"1", "2", "3"}), (Set{"0", "0", "0", "0"}));
    // The order is mantissa and exponent of the first value, then of the second. The exponent
    // missing from the first is filled in as 0.
    EXPECT_EQ(CC::getDataSet({"7"}, {"15", "3"}), (Set{"7", "0", "15", "3"}));
}

TEST(TextForm, RoundTrips) {
    EXPECT_EQ(CC::getValueForText("15e3"), (BigNumber{"15", "3"}));
    // Without an e there is only one part; no exponent of 0 is added.
    EXPECT_EQ(CC::getValueForText("15"), (BigNumber{"15"}));
    // The text is split at every e, so the surplus part survives and the arithmetic can recognise
    // the value as malformed.
    EXPECT_EQ(CC::getValueForText("1e2e3").size(), 3u);
    EXPECT_EQ(CC::getTextForValue({"15", "3"}), "15e3");
    // An exponent of 0 is left out, so {"15", "0"} comes back from its text as {"15"}: the same
    // value with different parts.
    EXPECT_EQ(CC::getTextForValue({"15", "0"}), "15");
    EXPECT_EQ(CC::addition("15e3", "5"), (BigNumber{"15005", "0"}));
    EXPECT_EQ(CC::addition("1e2e3", "5"), (BigNumber{"0", "0"})) << "three pieces is a malformed operand";
    EXPECT_EQ(CC::subtraction("", "5"), (BigNumber{"5", "0"}));
}

TEST(Operands, AreNeverChanged) {
    const BigNumber a{"123", "4"}, b{"45", "2"};
    // The copies are not const, so an overload that takes its operands by plain reference would
    // also compile here, and its changes would show in the comparison with a and b.
    BigNumber ca = a, cb = b;
    // The results are dropped on purpose; only the state of the operands afterwards matters.
    CC::addition(ca, cb);
    CC::subtraction(ca, cb);
    CC::multiplication(ca, cb);
    CC::division(ca, cb);
    EXPECT_EQ(ca, a);
    EXPECT_EQ(cb, b);
}

}  // namespace
