/*
 * Shows a table of device facts with an editable device name below it. The constructor makes and
 * places the children but leaves the table unfilled; Refresh sizes the grid, clears it and has
 * BuildInfoLines fill it, and Relayout ends with the same call. The name goes from the settings
 * into nameField, out to the shared SensorNameEditScrn and back on its edit-done signal. It
 * reaches the settings again through CommitName, which the back button calls before going home.
 */
#include "gui/system/CDeviceInforWnd.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <string>

namespace {

constexpr uint16_t kTitleId = 2;
constexpr uint16_t kLabelId = 3;
constexpr uint16_t kNameFieldId = 4;
constexpr uint16_t kHelpId = 5;
constexpr uint16_t kBackId = 6;
constexpr uint16_t kEditId = 7;
constexpr uint16_t kNameEditorId = 8;
constexpr uint16_t kFooterId = 2;

constexpr uint16_t kInformationSid = 582;
constexpr uint16_t kHelpBodySid = 837;
constexpr uint16_t kDeviceNameSid = 586;
constexpr uint16_t kDeviceNameEditSid = 585;
constexpr uint16_t kFooterSid = 495;
constexpr uint16_t kNotApplicableSid = 1232;

constexpr uint16_t kTitleStyle = 0x2081;
constexpr uint16_t kTableStyle = 130;
constexpr uint16_t kTextBoxStyle = 0x2581;
constexpr uint16_t kNameFieldStyle = 0x508;
constexpr uint16_t kLabelCellStyle = 0x2041;
constexpr uint16_t kValueCellStyle = 0x6041;

constexpr COLORVAL kLabelCellColour = 0x6BC9;

constexpr int32_t kRowHeight = 20;
constexpr int32_t kArrowSize = 25; // the edit button's pictures
constexpr int32_t kBottomBand = 75;
constexpr int32_t kNameRowsAbove = 31;
constexpr int32_t kNameRowsBelow = 3;
constexpr int32_t kEditButtonAbove = 29;

constexpr char16_t kLead[] = u"  ";
constexpr char kMarqModel[] = "Marq2";
constexpr char kTolvModel[] = "Tolv2";

struct InfoLine {
    uint16_t labelSid;
    uint16_t valueSid; // 0: the value comes from the device
};
// The lines with a value of 0 are matched by position to the cases in deviceValue, so moving one
// or putting another before it means changing that switch too.
const InfoLine kInfoLines[kInfoRows] = {
    {587, 0},                  // "Serial Number"
    {579, 0},                  // "Emulator Version"
    {575, 0},                  // "Boot Number"
    {588, kNotApplicableSid},  // "Up Timer"
    {581, kNotApplicableSid},  // "Hour Count"
    {1195, kNotApplicableSid}, // "Model Number"
    {100, kNotApplicableSid},  // "Bootloader Version"
};

// The emulator is built without a build suffix.
std::u16string versionText() {
    // For the Tolv edition and a firmware version of "1.2" the result is "Tolv2_v1.2"; every other
    // edition gets the Marq2 name.
    const char* model = GetEdition() == Edition::Tolv ? kTolvModel : kMarqModel;
    return WidenText(std::string(model) + "_v" + GetFirmwareVersion());
}

// Called just for lines whose valueSid is 0. The default case answers with the boot number, so a
// new device line needs its own case here or it shows that number.
std::u16string deviceValue(int32_t row) {
    switch (row) {
    case 0:
        return WidenText(GetDeviceInfoText());
    case 1:
        return versionText();
    default:
        return IntToText(GetBootNumber());
    }
}

// Edges are inclusive, so a width of 100 gives a prompt from 0 to 99, and the row height of 20
// gives 0 to 19. The leading spaces keep the text off the cell's left edge.
PegPrompt* cell(const std::u16string& text, int32_t width, uint16_t style, COLORVAL background) {
    auto* prompt = new PegPrompt(PegRect(0, 0, width - 1, kRowHeight - 1), (kLead + text).c_str(),
                                 0, style, &kLatinFont15);
    prompt->SetColor(background);
    prompt->SetTextColors(kWhite, kWhite);
    return prompt;
}

std::u16string storedName() {
    // Zeroed first, so the name reads as empty if the settings write nothing into it.
    char16_t name[kSensorNameUnits] = {};
    DevSettingsGetSensorName(name, kSensorNameUnits);
    return name;
}

// Falls back to the Latin font when no wide font is there, so the name field is never built with a
// null font.
const PegFont* nameFont() {
    return WideFont() != nullptr ? WideFont() : &kLatinFont15;
}

} // namespace

CDeviceInforWnd::CDeviceInforWnd()
    : PegWindow(LogicalScreenRect(), 0, kFrameThin),
      title(new PegPrompt(PegRect(), LookupSidText(kInformationSid), kTitleId, kTitleStyle,
                          &kLatinFont17)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      table(new TableWnd(PegRect(0, 0, 99, 99), kInfoRows, 2)),
      nameLabel(new PegTextBox(PegRect(), kLabelId, kTextBoxStyle, LookupSidText(kDeviceNameSid), 0,
                               &kLatinFont17)),
      nameField(new PegEditBox(PegRect(), kNameFieldId, kNameFieldStyle, nullptr,
                               kDeviceNameFieldLength, nameFont())),
      editButton(MakeCornerButton(kEditId, kArrowButton, kArrowButtonPressed)),
      backButton(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      footer(new PegTextBox(PegRect(), kFooterId, kTextBoxStyle, LookupSidText(kFooterSid), 0,
                            &kLatinFont15)) {
    SetColor(kBlack);
    title->SetColor(kYellow);
    title->SetTextColors(kBlack, kBlack);
    table->SetColor(kBlack);
    table->SetStyle(kTableStyle);
    // Seven rows of 20 pixels are taller than the table's place on the
    // smallest screen: a bar reaches the last ones.
    table->SetScrollMode(kScrollAutoVertical);
    nameLabel->SetColor(kBlack);
    nameLabel->SetTextColors(kYellow, kYellow);
    nameField->SetTextColors(kBlack, kBlack);
    footer->SetColor(kBlack);
    footer->SetTextColors(kWhite, kWhite);
    for (PegThing* child : {static_cast<PegThing*>(title), static_cast<PegThing*>(helpButton),
                            static_cast<PegThing*>(table), static_cast<PegThing*>(nameLabel),
                            static_cast<PegThing*>(nameField), static_cast<PegThing*>(editButton),
                            static_cast<PegThing*>(backButton), static_cast<PegThing*>(footer)})
        Add(child);
    place();
}

CDeviceInforWnd::~CDeviceInforWnd() = default;

// Places the children from the window's rectangle and the screen's corners, so the window must
// have its new size before this runs. The label, name field and edit button share one row that
// hangs above the back button.
void CDeviceInforWnd::place() {
    const PegRect r = mReal;
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect back = GetBottomLeftCornerRect();
    const int32_t width = LogicalScreenWidth();
    // The edit button and its gaps are taken off before the rest is halved. On a width of 320,
    // half is 145: the label spans 3 to 143, the field 144 to 289 and the button 292 to 316.
    const int32_t half = (width - kArrowSize - 4) / 2;

    title->Resize(PegRect(r.left + 4, r.top + 3, topRight.left - 3, r.top + 31));
    PegRect help = topRight;
    help.Shift(0, -4);
    helpButton->Resize(help);
    table->Resize(PegRect(r.left + 3, r.top + 31, r.right - 3, r.bottom - kBottomBand));

    const int32_t nameTop = back.top - kNameRowsAbove;
    const int32_t nameBottom = back.top - kNameRowsBelow;
    nameLabel->Resize(PegRect(3, nameTop, half - 2, nameBottom));
    nameField->Resize(PegRect(half - 1, nameTop, 2 * half - 1, nameBottom));
    const int32_t editLeft = 2 * half - 1 + 3;
    // The name row covers 29 pixels, from 31 to 3 above the back button's top. Starting 29 above
    // it leaves the 25-pixel button two pixels clear of the row at top and bottom.
    const int32_t editTop = back.top - kEditButtonAbove;
    editButton->Resize(
        PegRect(editLeft, editTop, editLeft + kArrowSize - 1, editTop + kArrowSize - 1));
    backButton->Resize(back);
    footer->Resize(PegRect(back.right + 3, back.top + 3, r.right - 3, back.bottom - 2));
}

void CDeviceInforWnd::sizeTable() {
    PegTable* grid = table->Table();
    const PegRect area = table->Rect();
    const int32_t width = area.right - area.left;
    // The value column comes out wider than the label column, and together they stay 5 short of
    // the width. For a width of 313 the columns are 147 and 161.
    const int32_t first = (width - 19) / 2;
    grid->SetGridSize(kInfoRows, 2);
    grid->SetColumnWidth(0, first);
    grid->SetColumnWidth(1, width - first - 5);
    for (int32_t row = 0; row < kInfoRows; ++row)
        grid->SetRowHeight(row, kRowHeight);
}

// The order matters: the grid gets its size before cells go in, old cells are cleared before new
// ones are set, and the scroll bar is checked once the content is complete. The table ends up
// scrolled to its top.
void CDeviceInforWnd::Refresh() {
    sizeTable();
    table->ClearCells(true);
    BuildInfoLines();
    table->CheckScrollBars();
    table->ScrollTo(0, 0);
}

// The cells are rebuilt and not just moved, because their widths are worked out from the table's
// rectangle, which place() has just changed.
void CDeviceInforWnd::Relayout(const PegRect& rect) {
    Resize(rect);
    place();
    Refresh();
}

void CDeviceInforWnd::BuildInfoLines() {
    // Loaded afresh on every call, so the field shows the stored name and not text that CommitName
    // has yet to save.
    nameField->DataSet(storedName().c_str());
    PegTable* grid = table->Table();
    const PegRect area = table->Rect();
    const int32_t width = area.right - area.left;
    // Repeats the width sizeTable gives column 1, so the two formulas must change together. With a
    // table width of 313 this is 161, and the value prompt is made 81 wide, half of it rounded up.
    const int32_t valueColumn = width - (width - 19) / 2 - 5;
    for (int32_t row = 0; row < kInfoRows; ++row) {
        const InfoLine& line = kInfoLines[row];
        const std::u16string value =
            line.valueSid != 0 ? SidString(line.valueSid) : deviceValue(row);
        grid->SetCellClient(
            row, 0,
            cell(SidString(line.labelSid), (width + 1) / 2, kLabelCellStyle, kLabelCellColour));
        grid->SetCellClient(row, 1,
                            cell(value, valueColumn - valueColumn / 2, kValueCellStyle, kBlack));
    }
    grid->Layout();
}

// Compares with a fresh read of the settings, so leaving the window without a change to the name
// writes nothing.
void CDeviceInforWnd::CommitName() {
    const std::u16string& text = nameField->Text();
    if (text != storedName())
        DevSettingsSetSensorName(text.c_str(), 1, 1);
}

// Lends the shared editor to this window, with the field's current text as its start. Without an
// editor the click has no effect. Whatever is set here for this use and would disturb the next
// user is put back in takeEditedName.
void CDeviceInforWnd::openNameEditor() {
    MenuHost& host = GetMenuHost();
    SensorNameEditScrn* editor = host.NameEntry();
    if (editor == nullptr)
        return;
    // The editor is shared: an inspection's or a sensor's name may have
    // titled it last.
    editor->SetTitle(LookupSidText(kDeviceNameEditSid));
    editor->SetMaxLength(kDeviceNameFieldLength);
    editor->SetText(nameField->Text().c_str());
    editor->changed = false;
    // The target and the id belong together: the edit-done signal comes to this window, and
    // Message knows it by kNameEditorId.
    editor->target = this;
    editor->closeMessage = 0;
    editor->SetId(kNameEditorId);
    host.AddPanel(editor);
    // Drawn here: in a trigger mode that waits, no inspection cycle redraws
    // the screen, and an editor left undrawn takes the taps meant for this
    // window.
    editor->Redraw();
}

// Copies the edited text into the field only; storing it is left to CommitName. The editor then
// gets its usual length limit back and loses its target, so that later edits made for other
// screens do not report here.
void CDeviceInforWnd::takeEditedName() {
    SensorNameEditScrn* editor = GetMenuHost().NameEntry();
    if (editor == nullptr)
        return;
    nameField->DataSet(editor->GetText().c_str());
    editor->target = nullptr;
    editor->SetMaxLength(kNameEntryLength);
    Redraw();
}

// Signals handled here still go on to PegWindow::Message, since no branch returns early.
int CDeviceInforWnd::Message(const PegMessage& m) {
    if (m.type == SignalType(kHelpId, kSignalClicked)) {
        const HomeLinks& links = GetHomeLinks();
        // The topic is set before the help is shown, so that it opens on this window's text. The
        // two links are tested separately because either may be unset.
        if (links.helpWindow != nullptr)
            links.helpWindow->SetTopic(kInformationSid, kHelpBodySid);
        if (links.showHelp != nullptr)
            links.showHelp();
    } else if (m.type == SignalType(kBackId, kSignalClicked)) {
        // The name is saved before GoBackHome, while this window is still the one in use.
        CommitName();
        GoBackHome();
    } else if (m.type == SignalType(kEditId, kSignalClicked)) {
        openNameEditor();
    } else if (m.type == SignalType(kNameEditorId, kSignalEditDone)) {
        takeEditedName();
    }
    return PegWindow::Message(m);
}
