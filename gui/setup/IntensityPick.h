#pragma once

// Picking an Area tool's intensity range by touching the image, and the
// histogram split points shown as marks on the range slider.

#include <cstdint>

class SliderWnd;

// Sets the range from the mean grey value around the touched point.
void PickIntensityAt(int32_t x, int32_t y);
// After each run while the slider window edits an intensity range.
void FillIntensityHistogram(SliderWnd* slider);
