/*
 * Turns an output number or a sensor bit mask into wording looked up by string id.
 */
#include "shell/widgets/OutputTexts.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "shell/widgets/GuiHelpers.h"

#include <algorithm>

namespace {

constexpr uint16_t kOutputSids[kOutputCount] = {1259, 1260, 1261};
constexpr uint16_t kNoneSid = 1228;
constexpr uint16_t kSensorSid = 1434;
constexpr uint16_t kMultipleSid = 1208;

} // namespace

uint16_t OutputNameSid(int32_t output) {
    // Clamped first so the index stays inside the table: output 0 reads as output 1.
    return kOutputSids[std::clamp(output, 1, kOutputCount) - 1];
}

void FormatOutputSensorMask(uint32_t mask, std::u16string& text) {
    if (mask == 0) {
        text = SidString(kNoneSid);
        return;
    }
    // Clearing the lowest set bit leaves something only if several are set: 6 & 5 is 4.
    if ((mask & (mask - 1)) != 0) {
        text = SidString(kMultipleSid);
        return;
    }
    int32_t position = 0;
    // Ends because just one bit is set: mask 8 stops at position 3 and reads "#4".
    while ((mask >> position) != 1u)
        ++position;
    text = SidString(kSensorSid) + u" #" + IntToText(position + 1);
}
