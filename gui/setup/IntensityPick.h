#pragma once

// Picking an Area tool's intensity range by touching the image, the
// histogram split points shown as marks on the range slider, and the
// preview of a taught pattern's feature points.

#include <cstdint>

class SliderWnd;

namespace Insp {
class SortPattern;
}

// Colours of the feature preview.
constexpr uint16_t kPreviewLightBackground = 0xFFFF;
constexpr uint16_t kPreviewDarkBackground = 0x0107;
constexpr uint16_t kPreviewFeatureColour = 0x07E0;
// Previews up to this width get the light background.
constexpr int32_t kPreviewLightWidth = 50;

// True with the mean grey value (rounded down) of the pixels within two of
// the image point, cut at the imager window's and the image's edges; false
// without an active buffer or current image, with annotation off, or for a
// point outside the imager window.
bool AverageIntensityAt(int32_t x, int32_t y, int32_t& mean);
// Sets the range from the mean grey value around the touched screen point.
void PickIntensityAt(int32_t x, int32_t y);
// After each run while the slider window edits an intensity range.
void FillIntensityHistogram(SliderWnd* slider);
// Fills the width x height buffer and draws the pattern's feature points.
void DrawPatternFeaturePreview(const Insp::SortPattern* pattern, uint16_t* pixels, int32_t height,
                               int32_t width);
