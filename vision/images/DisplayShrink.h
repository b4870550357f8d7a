#pragma once

#include <cstdint>

namespace VC {

class GrayImage;

// Results of the shrinkers.
constexpr int kShrinkOk = 0;
constexpr int kShrinkCannotSize = 1;

// Grey image reduced to 4/5 or 2/5 of its width and height for display; the
// output is resized.
int shrinkImageFourFifths(const GrayImage& source, GrayImage& out);
int shrinkImageTwoFifths(const GrayImage& source, GrayImage& out);

} // namespace VC
