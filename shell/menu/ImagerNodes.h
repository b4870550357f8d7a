#pragma once

// The functions of the Imager page's nodes and its Strobe page's.

#include "vision/geometry/IntBox.h"

void ExposureValue();
void ExposureAction();
void GainValue();
void GainAction();
void TriggerValue();
void TriggerAction();
void FocusViewAction();
void FocusViewLeave();
void FovValue();
void ModifyFovAction();
void MaximizeFovAction();
void FovDone();
void ResolutionValue();
void ResolutionAction();
void InternalStrobeValue();
void InternalStrobeAction();
void ExternalStrobeValue();
void ExternalStrobeAction();

// The imager window when Modify FOV started, to tell whether it changed.
VC::IntBox& SavedImagerWindow();
