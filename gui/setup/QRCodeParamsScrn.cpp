/*
 * Describes the QR Code settings as a table of four lists, each with its choices, a getter and a
 * setter, and leaves loading and storing to the base class. LoadSettings brings the lists up to
 * date on each visit, and a choice made in the Unicode list renews the note below the table.
 */
#include "gui/setup/QRCodeParamsScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/GuiHelpers.h"

namespace {

constexpr uint16_t kTitleSid = 87; // "QR Code"
constexpr uint16_t kHelpSid = 952;
constexpr uint16_t kUnicodeNoteSid = 1330;
constexpr int32_t kTableAbove = 5;
constexpr int32_t kTableExtra = 57;
constexpr int32_t kNoteLeft = 40;
constexpr int32_t kNoteRight = 2;
constexpr int32_t kNoteTop = 5;
constexpr int32_t kNoteBottom = 65;

// Each entry pairs a text with its code. The order is that of the list shown, not of the codes, so
// Both comes last with code 0.
constexpr ParamEntry kTypes[] = {{1545, 1}, {1182, 2}, {101, 0}};   // QR, Micro QR, Both
constexpr ParamEntry kColors[] = {{1328, 0}, {1329, 1}, {1327, 2}}; // Black on White, ..., Any

const ParamList kLists[] = {
    {kQRTypeListId, 2007, 1331, kTypes, 3, 3,
     [](int32_t& code) { return BarcodeToolGetQRCodeType(code, nullptr, nullptr); },
     [](int32_t code, int32_t a, int32_t b) {
         return BarcodeToolSetQRCodeType(code, nullptr, a, nullptr, b);
     }},
    {kQRUnicodeListId, 2009, 1666, kEnabledDisabled, 2, 2,
     [](int32_t& code) {
         // Any nonzero result becomes 1, so that the code matches one of the two entries.
         code = BarcodeToolGetUnicodeEnable(nullptr, nullptr) != 0 ? 1 : 0;
         return 0;
     },
     [](int32_t code, int32_t a, int32_t b) {
         return BarcodeToolSetUnicodeEnable(code, nullptr, a, nullptr, b);
     }},
    {kQRRelaxedListId, 2011, 1356, kEnabledDisabled, 2, 2,
     [](int32_t& code) { return ReadParamFlag(BarcodeToolGetQRRelaxedQuietZone, code); },
     [](int32_t code, int32_t a, int32_t b) {
         return BarcodeToolSetQRRelaxedQuietZone(code != 0, nullptr, a, nullptr, b);
     }},
    {kQRColorListId, 2013, 1326, kColors, 3, 1,
     [](int32_t& code) { return BarcodeToolGetQRCodeColor(code, nullptr, nullptr); },
     [](int32_t code, int32_t a, int32_t b) {
         return BarcodeToolSetQRCodeColor(code, nullptr, a, nullptr, b);
     }},
};

} // namespace

QRCodeParamsScrn::QRCodeParamsScrn()
    : BarcodeParamsScrn(kTitleSid, kHelpSid, kLists, 4, 4, ParamsSave::None),
      mNote(MakeParamsNote(kUnicodeNoteSid)) {
    Add(mNote);
    // Laid out here because the base constructor cannot reach this class's layoutBody, which also
    // needs mNote.
    Relayout(LogicalScreenRect());
}

QRCodeParamsScrn::~QRCodeParamsScrn() = default;

void QRCodeParamsScrn::layoutBody() {
    const PegRect body = GetWindowBodyRect();
    // With the body at 40 and text 15 high, the table runs from 35 to 157 and the note from 162 to
    // 222.
    const PegRect table(body.left, body.top - kTableAbove, body.right,
                        body.top + 4 * TextHeight(LabelFont()) + kTableExtra);
    const int32_t width = table.Width();
    placeTable(table, ListRowHeight(), width / 2 - 10, width / 2 + 2);
    mNote->Resize(PegRect(body.left + kNoteLeft, table.bottom + kNoteTop, body.right - kNoteRight,
                          table.bottom + kNoteBottom));
}

void QRCodeParamsScrn::LoadSettings() {
    loadLists();
    // A list left open on an earlier visit closes, showing what was loaded.
    CloseDropDowns(this);
}

void QRCodeParamsScrn::onChosen(int32_t row) {
    if (row != kUnicodeRow)
        return;
    mNote->DataSet(SidString(kUnicodeNoteSid).c_str());
    mNote->Redraw();
}
