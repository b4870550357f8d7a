#pragma once

#include <cstdint>

class TiXmlElement;

namespace VC {
class MaskedGenericShape;
} // namespace VC

// What the tools' document forms and prints share: a masked region of
// interest under its name and under "ResultTransROI", its print, and integer
// keys read with a warning when they are missing, one at a time or the two of
// a range together.
namespace Insp {

// The region under `name` replaces `region`; without it a warning and the
// region stays. False when it cannot be read or has no shape.
bool loadParameterRegion(int32_t toolType, const TiXmlElement* node, const char* name,
                         VC::MaskedGenericShape& region);
// The relocated region under "ResultTransROI"; without it the region stays.
// False when it cannot be read.
bool loadResultRegion(const TiXmlElement* node, VC::MaskedGenericShape& region);
// The label, the primary shape, and all ten masks when any is in use, each
// after `maskFormat` with its index.
void printRegion(const char* label, const VC::MaskedGenericShape& region,
                 const char* maskFormat = "        mask %d: ");

// Both values of a range or neither: each one missing warns with
// `missingFormat` naming its key. True when both were read.
bool readRangeKeys(int32_t toolType, const TiXmlElement* node, const char* minimumKey,
                   const char* maximumKey, const char* missingFormat, int32_t& minimum,
                   int32_t& maximum);
// The failure of a range whose values do not go together.
bool corruptRange(int32_t toolType, const char* minimumKey, const char* maximumKey);

// The value under `key`; when it is missing, a warning "%s is missing." names
// the key, the value stays and the answer is false.
bool readKey(int32_t toolType, const TiXmlElement* node, const char* key, int32_t& value);
// As readKey, a missing value taking `fallback`.
void readKeyOr(int32_t toolType, const TiXmlElement* node, const char* key, int32_t& value,
               int32_t fallback);
// The failure of a value read under `key` that the tool does not take.
bool invalidValue(int32_t toolType, const char* key, int32_t value);

} // namespace Insp
