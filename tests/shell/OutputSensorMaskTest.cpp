/*
 * Checks the text for a sensor mask: one set bit gives its position counted from 1, so 4 is sensor
 * 3.
 */
#include "shell/OutputSensorMask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OutputSensorMask, NamesNoneOneSensorByItsNumberOrMultiple) {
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
        // Starts filled, to show that the old text is replaced and not extended.
        std::u16string text = u"old";
        FormatOutputSensorMask(c.mask, text);
        EXPECT_EQ(text, c.text) << c.mask;
    }
}

} // namespace
