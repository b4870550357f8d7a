#pragma once

// Text ids that more than one screen shows.

#include <cstdint>

constexpr uint16_t kNoticeSid = 1231;              // "Notice", a notice box's title
constexpr uint16_t kHelpTitleSid = 782;            // "Help"
constexpr uint16_t kHomeHelpSid = 873;             // the home screen's help
constexpr uint16_t kHomeHelpBarcodeSid = 874;      // the same on the barcode-reading line
constexpr uint16_t kSelectInspectionHelpSid = 970; // choosing an inspection from the list
constexpr uint16_t kInspectionLogsSid = 1081;      // "Inspection Logs"
constexpr uint16_t kInvalidNameSid = 1107;         // a name refused; the previous one is restored
