/*
 * Shows one entry of a channel log in full and steps through the others. SetRow hands over the
 * table and a row index, and Refresh reads that row's cells anew: the time from column 0, the icon
 * from column 1 and the data with its length from column 2. The previous, next and mode buttons
 * only change row or showCharacters and then call Refresh, which fills the display. The table is
 * not owned here and has to outlive its use by this window.
 */
#include "gui/comms/ChannelLogDetail.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/ChannelLogWnd.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kHomeId = 1;
constexpr uint16_t kTitleId = 2;
constexpr uint16_t kHelpId = 3;
constexpr uint16_t kBackId = 4;
constexpr uint16_t kDataBoxId = 6;
constexpr uint16_t kPreviousId = 7;
constexpr uint16_t kNextId = 8;
constexpr uint16_t kModeId = 9;

constexpr uint16_t kDetailTitleSid = 139;
constexpr uint16_t kDetailHelpSid = 803;
constexpr uint16_t kTimeSid = 1587;
constexpr uint16_t kLengthSid = 1153;

// Fits the hex form of a row cut to 76 characters: 76 * 3 = 228, and three dots make it 231.
constexpr int32_t kDataBoxChars = 232;
constexpr int32_t kHexChars = 76;
constexpr int32_t kStepOffset = 60;
constexpr int32_t kModeMargin = 5;
constexpr int32_t kPositionWidth = 70;
constexpr PegPoint kIconPlace{10, 40};
constexpr int32_t kTimeLeft = 40;
constexpr int32_t kTimeRight = 190;
constexpr int32_t kLengthLeft = 220;
constexpr int32_t kLengthRight = 320;
constexpr int32_t kLineHalfHeight = 10;
constexpr uint16_t kCentred = 0x80;


PegPrompt* line(uint16_t id = 0) {
    auto* p = new PegPrompt(PegRect(), u"", id, kFrameNone | kJustifyLeft | kStyleTransparent,
                            &kLatinFont15);
    p->SetTextColors(kWhite, kWhite);
    return p;
}

// "%02X " for each of the first 76 characters; the rest (the "...") as it is.
std::string hexForm(const std::vector<uint8_t>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i < size_t(kHexChars)) {
            // Two digits, the space and the terminating zero fill the 4 bytes exactly; a byte
            // cannot need a third digit. The bytes 0x41 and 0x0A become 41 0A with a space after
            // each.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned>(data[i]));
            text += hex;
        } else {
            text.push_back(static_cast<char>(data[i]));
        }
    }
    return text;
}

// The length is passed along, so a zero byte in the log data does not end the text at this point.
void showBytes(AdvEditBox& box, const std::string& text) {
    box.SetByteData(nullptr, reinterpret_cast<const uint8_t*>(text.data()),
                    static_cast<int32_t>(text.size()));
}

} // namespace

ChannelLogDetail::ChannelLogDetail()
    : PegWindow(LogicalScreenRect()),
      homeButton(MakeCornerButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      title(new PegPrompt(PegRect(), LookupSidText(kDetailTitleSid), kTitleId,
                          kFrameNone | kJustifyCenter, &kLatinFont17)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      backButton(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      previousButton(new DualTextButtonExt(PegRect(), kPreviousId, &kLogPreviousButton,
                                           &kLogPreviousButtonPressed, uint16_t(0), uint16_t(0),
                                           kStyleEnabled)),
      nextButton(new DualTextButtonExt(PegRect(), kNextId, &kLogNextButton, &kLogNextButtonPressed,
                                       uint16_t(0), uint16_t(0), kStyleEnabled)),
      position(line()),
      modeButton(new DualTextButton(PegRect(), kModeId, &kStandardButton, &kStandardButtonPressed,
                                    u"HEX", u"", kStyleEnabled)),
      dataBox(new AdvEditBox(PegRect(), kDataBoxId, kFrameThin | kJustifyLeft, nullptr, 0,
                             kDataBoxChars, false, false)),
      icon(new PegIcon(kIconPlace, nullptr)), timeLine(line()), lengthLine(line()) {
    SetColor(kBlack);
    title->SetColor(kYellow);
    title->SetTextColors(kBlack, kBlack);
    position->SetTextColors(kYellow, kYellow);
    modeButton->SetLeftFlags(kCentred);
    modeButton->SetLeftStyle(kYellow, &kLatinFont17);
    dataBox->SetColor(kBlack);
    dataBox->SetTextColors(kWhite, kWhite);
    // The icon is not among the children yet, since Refresh adds it only for a row that has one.
    for (PegThing* child : {static_cast<PegThing*>(homeButton), static_cast<PegThing*>(title),
                            static_cast<PegThing*>(helpButton), static_cast<PegThing*>(backButton),
                            static_cast<PegThing*>(previousButton),
                            static_cast<PegThing*>(nextButton), static_cast<PegThing*>(position),
                            static_cast<PegThing*>(modeButton), static_cast<PegThing*>(dataBox),
                            static_cast<PegThing*>(timeLine), static_cast<PegThing*>(lengthLine)})
        Add(child);
    place();
}

ChannelLogDetail::~ChannelLogDetail() {
    // These two can be off the window at this time, the icon for a row without one and the mode
    // button after ShowModeButton(false), and then they have to be freed here.
    if (icon->Parent() == nullptr)
        delete icon;
    if (modeButton->Parent() == nullptr)
        delete modeButton;
}

void ChannelLogDetail::place() {
    const PegRect screen = LogicalScreenRect();
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect bottomLeft = GetBottomLeftCornerRect();
    const PegRect body = GetWindowBodyRect();
    homeButton->Resize(topLeft);
    helpButton->Resize(topRight);
    backButton->Resize(bottomLeft);
    title->Resize(
        PegRect(topLeft.right + 2, topLeft.top + 3, topRight.left - 2, topLeft.bottom - 3));
    // On a screen from 0 to 319 the middle is 159, and a step button 40 wide takes columns 79 to
    // 118 on the left side. The -1 is there because both edges belong to the rectangle.
    const int32_t middle = (screen.left + screen.right) / 2;
    const int32_t top = bottomLeft.top;
    const PegBitmap& step = kLogPreviousButton;
    previousButton->Resize(PegRect(middle - kStepOffset - step.width / 2, top,
                                   middle - kStepOffset + step.width / 2 - 1,
                                   top + step.height - 1));
    nextButton->Resize(PegRect(middle + kStepOffset - step.width / 2, top,
                               middle + kStepOffset + step.width / 2 - 1, top + step.height - 1));
    position->Resize(
        PegRect(middle - kPositionWidth / 2, top + 8, middle + kPositionWidth / 2, top + 24));
    const int32_t modeRight = screen.right - kModeMargin;
    modeButton->Resize(PegRect(modeRight - kButtonWidth + 1, bottomLeft.bottom - kButtonHeight + 1,
                               modeRight, bottomLeft.bottom));
    dataBox->Resize(PegRect(body.left, body.top + 15, body.right, body.bottom - 5));
    icon->Resize(PegRect(kIconPlace.x, kIconPlace.y, kIconPlace.x + 17, kIconPlace.y + 17));
    // Time and length straddle the upper edge of the body: with it at 50 they take rows 40 to 60,
    // and the data box starts at 65.
    timeLine->Resize(
        PegRect(kTimeLeft, body.top - kLineHalfHeight, kTimeRight, body.top + kLineHalfHeight));
    lengthLine->Resize(
        PegRect(kLengthLeft, body.top - kLineHalfHeight, kLengthRight, body.top + kLineHalfHeight));
}

void ChannelLogDetail::Relayout(const PegRect& rect) {
    // Only the window takes the given rectangle; place puts the children by the screen's own
    // layout.
    Resize(rect);
    place();
}

void ChannelLogDetail::ShowModeButton(bool shown) {
    // The parent tells whether the button is on the window, so repeated calls with the same value
    // change nothing. Hiding it leaves showCharacters as it is.
    if (shown && modeButton->Parent() == nullptr)
        Add(modeButton);
    else if (!shown && modeButton->Parent() != nullptr)
        Remove(modeButton);
}

void ChannelLogDetail::SetRow(TableWnd* rows, int32_t index) {
    list = rows;
    row = index;
    // A newly chosen row starts as characters, whereas previous and next keep the mode in use.
    showCharacters = true;
    Refresh();
}

void ChannelLogDetail::Refresh() {
    // The button names the form a press would switch to, not the one on display.
    modeButton->SetTextStrings(showCharacters ? u"HEX" : u"abc...", u"");
    const int32_t rows = list != nullptr ? list->Table()->Rows() : 0;
    char text[32];
    // Rows count from 0 inside and from 1 on display: row 0 of 20 shows as 1 / 20.
    std::snprintf(text, sizeof text, "%d / %d", row + 1, rows);
    position->DataSet(std::u16string(text, text + std::char_traits<char>::length(text)).c_str());
    PegThing* cell = list != nullptr ? list->Table()->GetCellClient(row, 2) : nullptr;
    if (cell == nullptr)
        return;
    auto* shown = dynamic_cast<ChannelLogRow*>(cell);
    // Any other kind of cell in column 2 stands for a row without an entry, so the values of the
    // row shown before have to be cleared.
    if (shown == nullptr) {
        showBytes(*dataBox, "No Log Entry");
        timeLine->DataSet(u"");
        lengthLine->DataSet(u"");
        if (icon->Parent() != nullptr)
            Remove(icon);
    } else {
        std::vector<uint8_t> data(size_t(shown->DataBox()->DataLength()));
        shown->DataBox()->GetByteData(data.data(), int32_t(data.size()), nullptr);
        // Both forms are made from the row's bytes and not from the text on display, so switching
        // back and forth loses nothing.
        showBytes(*dataBox, showCharacters ? std::string(data.begin(), data.end()) : hexForm(data));
        auto* rowIcon = dynamic_cast<PegIcon*>(list->Table()->GetCellClient(row, 1));
        icon->SetIcon(rowIcon != nullptr ? rowIcon->GetIcon() : nullptr);
        // The parent check keeps the icon from being added or removed twice when neighbouring rows
        // are alike.
        if (rowIcon != nullptr && icon->Parent() == nullptr)
            Add(icon);
        else if (rowIcon == nullptr && icon->Parent() != nullptr)
            Remove(icon);
        auto* time = dynamic_cast<PegPrompt*>(list->Table()->GetCellClient(row, 0));
        timeLine->DataSet(
            (SidString(kTimeSid) + u": " + (time != nullptr ? time->Text() : u"")).c_str());
        lengthLine->DataSet((SidString(kLengthSid) + u": " + shown->LengthText()).c_str());
    }
    RedrawMainFrame();
}

void ChannelLogDetail::step(int32_t by) {
    const int32_t rows = list != nullptr ? list->Table()->Rows() : 0;
    // Steps past either end are dropped: with 20 rows neither -1 nor 20 is reached. Without a list
    // rows is 0, and no step passes.
    if (row + by < 0 || row + by >= rows)
        return;
    row += by;
    Refresh();
}

int ChannelLogDetail::Message(const PegMessage& m) {
    const HomeLinks& home = GetHomeLinks();
    switch (m.type) {
    case SignalType(kHomeId, kSignalClicked):
        if (Parent() != nullptr)
            Parent()->Remove(this);
        if (home.returnHome != nullptr)
            home.returnHome();
        return 0;
    case SignalType(kHelpId, kSignalClicked):
        if (home.helpWindow != nullptr)
            home.helpWindow->SetTopic(kDetailTitleSid, kDetailHelpSid);
        if (home.showHelp != nullptr)
            home.showHelp();
        return 0;
    case SignalType(kBackId, kSignalClicked):
        // Home also calls returnHome, while Back only takes this window away, and so has to ask
        // for the redraw itself.
        if (Parent() != nullptr)
            Parent()->Remove(this);
        RedrawMainFrame();
        return 0;
    case SignalType(kPreviousId, kSignalClicked):
        step(-1);
        return 0;
    case SignalType(kNextId, kSignalClicked):
        step(1);
        return 0;
    case SignalType(kModeId, kSignalClicked):
        showCharacters = !showCharacters;
        Refresh();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
