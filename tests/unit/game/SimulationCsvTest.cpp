// Amounts in the sim's zone CSV: exact digits while a spreadsheet can hold
// them, then a mantissa and an exponent that a float reader parses, for any
// size of big number.
#include <gtest/gtest.h>

#include "app/Simulation.h"

TEST(SimulationCsv, AmountsAreExactWhileSmallAndScientificBeyond) {
    const struct {
        BigNumber value;
        const char* text;
    } cases[] = {
        {{"0"}, "0"},
        {{}, "0"},
        {{"007"}, "7"},
        {{"123", "2"}, "12300"},
        {{"999999999999999"}, "999999999999999"},
        {{"1", "15"}, "1.0000e15"},
        {{"12345", "60"}, "1.2345e64"},
        {{"999999", "20"}, "1.0000e26"},  // rounds up into the next power of ten
        {{"5", "400"}, "5.0000e400"},
    };
    for (const auto& c : cases) EXPECT_EQ(Simulation::csvAmount(c.value), c.text) << c.text;
}
