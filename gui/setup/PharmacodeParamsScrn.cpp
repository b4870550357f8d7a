#include "gui/setup/PharmacodeParamsScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/GuiHelpers.h"

namespace {

constexpr uint16_t kTitleSid = 85; // "Pharmacode"
constexpr uint16_t kHelpSid = 946;
constexpr uint16_t kDualScanNoteSid = 1296;
constexpr uint16_t kSharedQuietZoneNoteSid = 1297;

// Left to Right, Right to Left, Top to Bottom, Bottom to Top, Omnidirectional.
constexpr ParamEntry kDirections[] = {{1301, 0}, {1303, 2}, {1304, 1}, {1298, 3}, {1302, 4}};
// The setter refuses any other direction, so none is ever loaded.
constexpr int32_t kKeepSelection = 0;

const ParamList kLists[] = {
    {kPharmacodeDirectionListId, 2007, 1421, kDirections, 5, kKeepSelection,
     [](int32_t& code) { return BarcodeToolGetPharmacodeScanDir(code, nullptr, nullptr); },
     [](int32_t code, int32_t a, int32_t b) {
         return BarcodeToolSetPharmacodeScanDir(code, nullptr, a, nullptr, b);
     }},
    {kPharmacodeRelaxedListId, 2009, 1356, kEnabledDisabled, 2, 2, GetRelaxedQuietZoneCode,
     SetRelaxedQuietZoneCode},
};

} // namespace

PharmacodeParamsScrn::PharmacodeParamsScrn()
    : BarcodeParamsScrn(kTitleSid, kHelpSid, kLists, 2, 2, ParamsSave::None),
      mNote(MakeParamsNote(kSharedQuietZoneNoteSid)) {
    Add(mNote);
    Relayout(LogicalScreenRect());
}

PharmacodeParamsScrn::~PharmacodeParamsScrn() = default;

void PharmacodeParamsScrn::layoutBody() {
    placeLinearBody(mNote);
}

void PharmacodeParamsScrn::LoadSettings() {
    loadLists();
}

// The note keeps the text of the last change until the screen is made anew.
void PharmacodeParamsScrn::onChosen(int32_t row) {
    mNote->DataSet(
        SidString(row == kDirectionRow ? kDualScanNoteSid : kSharedQuietZoneNoteSid).c_str());
    mNote->Redraw();
}
