#pragma once

// The functions of the Inspection page's nodes and of the tool pages' nodes
// (Area, Blemish, Match, Sort, Motion, Barcode and Data Compare). They
// change the selected tool of the running inspection.

void SensorsAction();
void ToolRowValue();

// ROI and Mask, and ROI Type: the ROI and mask screen for an Area or Blemish
// tool, else the list of region shapes.
void RoiAndMaskAction();
void RoiLeave();
void IntensityRangeAction();
void IntensityRangeLeave();
void AreaRangeAction();
void AreaRangeLeave();
void BlemishSensitivityAction();
void BlemishSensitivityLeave();
void EdgeLengthRangeAction();
void BlemishCountRangeAction();
void BlemishCountRangeLeave();
void MatchPercentAction();
void MatchPercentLeave();
void MatchRotationAction();
void MatchRotationLeave();
void SortPercentAction();
void SortPercentLeave();
void SortRotationAction();
void SavedPatternsAction();
void SavedPatternsLeave();
void PassCriteriaAction();
void PassCriteriaLeave();
void TimeoutAction();
void TimeoutLeave();
void CountScreenAction();
void CountScreenLeave();
// Parameter previews off, slider mode 0: the end of the range sliders.
void RangeSliderLeave();

// The test-tool copy: the running inspection's "The Test Tool" parameters
// into the inspection of the main frame's shared buffer, then one run. False
// when the buffer or the copy failed.
bool CopyTestToolParameters();

void MotionValue();
void MotionAction();
void NumberOfEdgesAction();
void LocateSensitivityAction();
void LocateRotationAction();

void BarcodeTypeAction();
void BarcodeTypeLeave();
void BarcodeCountValue();
void BarcodeCountAction();
void BarcodeCountLeave();
void CompareValue();
void CompareAction();
void SetCompareDataAction();
void SetCompareDataLeave();
