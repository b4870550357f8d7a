#pragma once

#include "inspection/BinaryBlock.h"

#include <cstdint>

class TiXmlElement;

namespace VC {
class FeatureFindTarget;
} // namespace VC

// The document form of a trained pattern, which the Match and Sort tools
// store: a "Pattern" node with the target's level, centres and stage
// indices, and its edges and symmetries in binary components 1 and 2 keyed
// with the tool's number, its type and the pattern number as sub-index.
namespace Insp {

// Where a tool writes the components of its save.
struct BlockOutput {
    uint8_t* block;
    uint32_t capacity;
    uint32_t& length;
    uint32_t& count;
};

bool savePatternNode(TiXmlElement* parent, const VC::FeatureFindTarget& target, BlockOutput& output,
                     int32_t toolNumber, int32_t toolType, int32_t patternNumber);

// Without a "Pattern" node the target is cleared with a warning and reading
// goes on (true). Every other way the target ends up valid and consistent,
// or cleared: a missing key, a missing component and a pattern whose stages
// do not fit its edges fail (false) with a load failure line.
bool loadPatternNode(const TiXmlElement* parent, const uint8_t* binary, uint32_t binaryLength,
                     int32_t toolNumber, int32_t toolType, int32_t patternNumber,
                     VC::FeatureFindTarget& target);

} // namespace Insp
