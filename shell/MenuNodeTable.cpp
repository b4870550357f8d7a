/*
 * Ties each menu node's id to a number and to its value, action and leave functions, so that
 * running a node needs no switch over ids. The functions come from the node headers included here;
 * the table only points at them and calls none. FindMenuNode is the one way in: it walks the rows
 * and hands out a pointer to the match. The rows are constant and nothing here changes after
 * start-up, so lookups can come in any order and the pointers stay valid until the program ends.
 */
#include "shell/MenuNodeTable.h"

#include "shell/ImagerNodes.h"
#include "shell/InspectionNodes.h"
#include "shell/MenuNodeKinds.h"
#include "shell/MenuPageTable.h"
#include "shell/PullUpListNode.h"
#include "shell/ToolNodes.h"

namespace {

// The row with id 0 ends the table, so it must stay last: a row put after it would not be found.
// The order of the other rows is free, and an id used twice would always give the earlier row. The
// last number before the two closing nulls is 1 in the rows with an action and 0 in the rest.
// Nodes may share functions: 26 and 27 both use RoiAndMaskAction and RoiLeave but differ in their
// second number. ShowPageNode is instantiated once per page, which fixes the page in the function
// itself, so the row needs no argument for it.
const MenuNode kNodes[] = {
    // The Imager page and its Strobe page.
    {28, 47, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {29, 675, ExposureValue, ExposureAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {30, 774, GainValue, GainAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {31, 1628, TriggerValue, TriggerAction, nullptr, 0, 1, nullptr, nullptr},
    {32, 718, nullptr, FocusViewAction, FocusViewLeave, 0, 1, nullptr, nullptr},
    {53, 1563, nullptr, ShowPageNode<kStrobePage>, nullptr, 0, 1, nullptr, nullptr},
    {33, 721, FovValue, ModifyFovAction, FovDone, 0, 1, nullptr, nullptr},
    {34, 1379, ResolutionValue, ResolutionAction, nullptr, 0, 1, nullptr, nullptr},
    {110, 1102, InternalStrobeValue, InternalStrobeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {111, 680, ExternalStrobeValue, ExternalStrobeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {115, 1176, nullptr, MaximizeFovAction, FovDone, 0, 1, nullptr, nullptr},
    {116, 1196, nullptr, ModifyFovAction, FovDone, 0, 1, nullptr, nullptr},
    // The Stored Inspections and Properties pages.
    {144, 1426, nullptr, SelectInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {145, 1547, nullptr, StartupInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {147, 17, nullptr, AddNewInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {148, 541, nullptr, DeleteInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {150, 1476, nullptr, SetNameIdAction, nullptr, 0, 1, nullptr, nullptr},
    {146, 1061, nullptr, RenameInspectionAction, RenameInspectionLeave, 0, 1, nullptr, nullptr},
    {149, 1058, nullptr, InspectionIdAction, nullptr, 0, 1, nullptr, nullptr},
    // The Logs pages.
    {35, 1081, nullptr, ShowPageNode<kInspectionLogsPage>, nullptr, 0, 1, nullptr, nullptr},
    {37, 1469, nullptr, InspLogModeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {43, 1600, nullptr, SystemLogAction, SystemLogLeave, 0, 1, nullptr, nullptr},
    {46, 129, nullptr, CommandChannelLogAction, nullptr, 0, 1, nullptr, nullptr},
    {47, 523, nullptr, DataExportLogAction, nullptr, 0, 1, nullptr, nullptr},
    {48, 1022, nullptr, ImageExportLogAction, nullptr, 0, 1, nullptr, nullptr},
    {50, 1697, nullptr, IndustrialEthLogAction, nullptr, 0, 1, nullptr, nullptr},
    {44, 141, nullptr, CommunicationLogsAction, nullptr, 0, 1, nullptr, nullptr},
    {45, 141, nullptr, CommunicationLogsAction, nullptr, 0, 1, nullptr, nullptr},
    {49, 1038, nullptr, ShowPageNode<kIndustrialEthLogsPage>, nullptr, 0, 1, nullptr, nullptr},
    // The Inspection page and the tool pages.
    {8, 53, nullptr, ShowPageNode<kBarcodePage>, nullptr, 0, 1, nullptr, nullptr},
    {151, 1441, nullptr, SensorsAction, nullptr, 0, 1, nullptr, nullptr},
    {7, 1197, nullptr, ShowPageNode<kMotionPage>, nullptr, 0, 1, nullptr, nullptr},
    {152, 1320, nullptr, ShowPageNode<kPropertiesPage>, nullptr, 0, 1, nullptr, nullptr},
    {143, 1557, nullptr, ShowPageNode<kStoredInspectionsPage>, nullptr, 0, 1, nullptr, nullptr},
    {1, 41, nullptr, ShowPageNode<kAreaPage>, nullptr, 0, 1, nullptr, nullptr},
    {2, 1197, nullptr, ShowPageNode<kAreaMotionPage>, nullptr, 0, 1, nullptr, nullptr},
    {4, 488, nullptr, ShowPageNode<kBlemishPage>, nullptr, 0, 1, nullptr, nullptr},
    {5, 1197, nullptr, ShowPageNode<kBlemishMotionPage>, nullptr, 0, 1, nullptr, nullptr},
    {9, 0, ToolRowValue, ShowPageNode<kToolPage>, nullptr, 0, 1, nullptr, nullptr},
    {27, 1389, nullptr, RoiAndMaskAction, RoiLeave, 0, 1, nullptr, nullptr},
    {10, 1101, nullptr, IntensityRangeAction, IntensityRangeLeave, 0, 1, nullptr, nullptr},
    {11, 39, nullptr, AreaRangeAction, AreaRangeLeave, 0, 1, nullptr, nullptr},
    {25, 1282, nullptr, CountScreenAction, CountScreenLeave, 0, 1, nullptr, nullptr},
    {18, 1433, nullptr, BlemishSensitivityAction, BlemishSensitivityLeave, 0, 1, nullptr, nullptr},
    {19, 484, nullptr, EdgeLengthRangeAction, RangeSliderLeave, 0, 1, nullptr, nullptr},
    {20, 486, nullptr, BlemishCountRangeAction, BlemishCountRangeLeave, 0, 1, nullptr, nullptr},
    {26, 1393, nullptr, RoiAndMaskAction, RoiLeave, 0, 1, nullptr, nullptr},
    {12, 1294, nullptr, MatchPercentAction, MatchPercentLeave, 0, 1, nullptr, nullptr},
    {13, 1397, nullptr, MatchRotationAction, MatchRotationLeave, 0, 1, nullptr, nullptr},
    {117, 1068, nullptr, TimeoutAction, TimeoutLeave, 0, 1, nullptr, nullptr},
    {21, 1531, nullptr, SavedPatternsAction, SavedPatternsLeave, 0, 1, nullptr, nullptr},
    {22, 1294, nullptr, SortPercentAction, SortPercentLeave, 0, 1, nullptr, nullptr},
    {23, 1397, nullptr, SortRotationAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {24, 1511, nullptr, PassCriteriaAction, PassCriteriaLeave, 0, 1, nullptr, nullptr},
    {14, 1197, MotionValue, MotionAction, LeavePullUpNode, 0, 1, nullptr, nullptr},
    {15, 1246, nullptr, NumberOfEdgesAction, LeavePullUpNode, 0, 1, nullptr, nullptr},
    {16, 1433, nullptr, LocateSensitivityAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {17, 635, nullptr, LocateRotationAction, LeavePullUpNode, 0, 1, nullptr, nullptr},
    {131, 61, nullptr, BarcodeTypeAction, BarcodeTypeLeave, 0, 1, nullptr, nullptr},
    {132, 56, BarcodeCountValue, BarcodeCountAction, BarcodeCountLeave, 0, 1, nullptr, nullptr},
    {93, 1423, nullptr, TimeoutAction, TimeoutLeave, 0, 1, nullptr, nullptr},
    {133, 521, nullptr, ShowPageNode<kDataComparePage>, nullptr, 0, 1, nullptr, nullptr},
    {134, 143, CompareValue, CompareAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {135, 1472, nullptr, SetCompareDataAction, SetCompareDataLeave, 0, 1, nullptr, nullptr},
    // Not offered by the emulator.
    {55, 1668, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {54, 1164, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {52, 535, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
};

} // namespace

// Searches from the top and returns the table's own row, which the caller must not free. Id 53,
// for example, is matched at the sixth row, after 28 to 32. The result has to be checked for null
// before use, and a found row may still hold null functions, as those of 28, 52, 54 and 55 do.
const MenuNode* FindMenuNode(int32_t id) {
    // The end test comes before the comparison, so the closing row is not returned: asking for id
    // 0 gives null, not that row.
    for (const MenuNode* n = kNodes; n->id != 0; ++n)
        if (n->id == id)
            return n;
    // Reached for an id without a row, such as 3 or a negative number.
    return nullptr;
}
