/*
 * Checks the texts made for a sensor bit mask and for an output number, including values outside
 * the named outputs.
 */
#include "shell/widgets/OutputTexts.h"

#include "datastore/texts/SidTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OutputTexts, NamesNoneOneSensorByItsNumberOrMultiple) {
    // Bit n stands for sensor n + 1: 4 has only bit 2 set and gives #3. Two or more bits give
    // "Multiple", as 3 does.
    const struct {
        uint32_t mask;
        const char16_t* text;
    } cases[] = {
        {0, u"None"},
        {1, u"Sensor #1"},
        {4, u"Sensor #3"},
        {64, u"Sensor #7"},
        {3, u"Multiple"},
        {127, u"Multiple"},
        {0x80000000u, u"Sensor #32"},
    };
    for (const auto& c : cases) {
        // Starts with other text to show that it is replaced, not added to.
        std::u16string text = u"old";
        FormatOutputSensorMask(c.mask, text);
        EXPECT_EQ(text, c.text) << c.mask;
    }
}

TEST(OutputTexts, NamesTheOutputsAndHoldsOthersToTheNearest) {
    const struct {
        int32_t output;
        const char16_t* text;
    } cases[] = {
        {1, u"Output 1"}, {2, u"Output 2"}, {3, u"Output 3"}, {0, u"Output 1"}, {4, u"Output 3"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(LookupSidText(OutputNameSid(c.output))), c.text) << c.output;
}

} // namespace
