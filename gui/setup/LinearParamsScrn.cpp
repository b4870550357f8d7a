/*
 * Supplies the linear barcode settings to the shared BarcodeParamsScrn: a table of two on/off
 * lists with their read and write functions, plus a note. The base class works from the table,
 * while this class places the note, loads the values and resets the title on Home.
 */
#include "gui/setup/LinearParamsScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"

namespace {

constexpr uint16_t kHelpSid = 918;
constexpr uint16_t kNoteSid = 1154;

const ParamList kLists[] = {
    {kLinearChecksumListId, 2008, 121, kEnabledDisabled, 2, 2,
     [](int32_t& code) { return ReadParamFlag(BarcodeToolGetChecksumEnabled, code); },
     [](int32_t code, int32_t a, int32_t b) {
         // The list works with integer codes; any code but 0 enables the checksum.
         return BarcodeToolSetChecksumEnabled(code != 0, nullptr, a, nullptr, b);
     }},
    {kLinearRelaxedListId, 2009, 1356, kEnabledDisabled, 2, 2, GetRelaxedQuietZoneCode,
     SetRelaxedQuietZoneCode},
};

} // namespace

LinearParamsScrn::LinearParamsScrn()
    : BarcodeParamsScrn(kLinearDefaultTitleSid, kHelpSid, kLists, 2, 2, ParamsSave::Config),
      mNote(MakeParamsNote(kNoteSid)) {
    // The note has to exist before Relayout, since layoutBody passes it on for placing.
    Add(mNote);
    Relayout(LogicalScreenRect());
}

LinearParamsScrn::~LinearParamsScrn() = default;

void LinearParamsScrn::layoutBody() {
    placeLinearBody(mNote);
}

void LinearParamsScrn::LoadSettings() {
    refreshTitle();
    loadLists();
    // A list left open on an earlier visit closes, showing what was loaded.
    CloseDropDowns(this);
}

// The default title is restored before the base class handles Home.
void LinearParamsScrn::onHome() {
    setTitleSid(kLinearDefaultTitleSid);
    BarcodeParamsScrn::onHome();
}
