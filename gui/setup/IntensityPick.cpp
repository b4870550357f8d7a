#include "gui/setup/IntensityPick.h"

void PickIntensityAt(int32_t, int32_t) {}

void FillIntensityHistogram(SliderWnd*) {}
