/*
 * Shows one code of the buffer's barcode tool and checks it against the compare data. SelectResult
 * and ShowSelectedResult fetch the code and pass it to ShowResult, which decides whether the
 * compare applies, fills the edit boxes, works out the mismatches from what the boxes hold,
 * highlights them and finally writes the texts. The index, the compare flag and the mismatch list
 * are shared state that must be current before updateTexts runs. While the compare is shown,
 * signals from either box make the other follow its cursor.
 */
#include "gui/setup/BarcodeDataCompareScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/CompareDataEdit.h"
#include "gui/setup/SetupScreenParts.h"
#include "inspection/Barcode.h"
#include "inspection/BarcodeTool.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>

namespace {

constexpr COLORVAL kDarkGround = 0x0841;

constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kHomeId = 2002;
constexpr uint16_t kHelpId = 2003;
constexpr uint16_t kBackId = 2004;
constexpr uint16_t kTriggerId = 2005;
constexpr uint16_t kCodeNameId = 2016;
constexpr uint16_t kCompareNameId = 2017;
constexpr uint16_t kCodeLengthId = 2018;
constexpr uint16_t kCompareLengthId = 2019;

constexpr uint16_t kOutputFormatSid = 1263;
constexpr uint16_t kBarcodeSid = 53;
constexpr uint16_t kLengthSid = 1153;
constexpr uint16_t kCompareDataSid = 145;
constexpr uint16_t kMultipleSid = 1208;
constexpr uint16_t kViewerHelpTitleSid = 57;
constexpr uint16_t kHelpBodySid = 794;
constexpr int32_t kTriggerModeNone = 48;
// Stands for no buffer or no barcode tool in it. It differs from a count of 0, for which
// updateTexts writes the no-read text; here it leaves all texts blank.
constexpr int32_t kNoBuffer = -1;
constexpr uint16_t kEditBoxStyle = 264;

const char16_t* const kFirstBarcodeTool = nullptr;

PegPrompt* makePrompt(uint16_t id, COLORVAL colour, uint16_t justify) {
    auto* p = new PegPrompt(PegRect(), u"", id, uint16_t(kFrameNone | justify), &kLatinFont15);
    p->SetColor(kBlack);
    p->SetTextColors(colour, colour);
    return p;
}

AdvEditBox* makeBox(uint16_t id) {
    auto* box =
        new AdvEditBox(PegRect(), id, kEditBoxStyle, nullptr, 0, kViewerCapacity, false, true);
    box->SetColor(kDarkGround);
    box->SetTextColors(kYellow, kYellow);
    return box;
}

const InspBuf* shownBuffer() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
}

// Null without a frame, a buffer or a barcode tool in its inspection. The downcast relies on the
// search having asked for kBarcodeTool.
const Insp::BarcodeTool* shownBarcodeTool() {
    const InspBuf* buffer = shownBuffer();
    if (buffer == nullptr)
        return nullptr;
    return static_cast<const Insp::BarcodeTool*>(
        buffer->inspection.findToolByType(Insp::kBarcodeTool));
}

// Copies the box's content as 16-bit units, so that both boxes can be compared as numbers. If the
// box is empty the result is empty; if GetWideData fails, the result keeps its full length but
// holds zeros.
std::vector<uint16_t> unitsOf(const AdvEditBox& box) {
    std::vector<uint16_t> units(size_t(box.DataLength()));
    std::vector<char16_t> wide(units.size());
    int32_t length = 0;
    if (!wide.empty() && box.GetWideData(wide.data(), int32_t(wide.size()), &length))
        std::copy(wide.begin(), wide.end(), units.begin());
    return units;
}

void setText(PegPrompt* prompt, const std::u16string& text) {
    prompt->DataSet(text.c_str());
}

std::u16string lengthText(int32_t length) {
    return SidString(kLengthSid) + u":  " + IntToText(length);
}

// Clearing the lowest set bit leaves zero only when a single bit was set: 8 & 7 is 0 and passes,
// 12 & 11 is 8 and fails. Zero and negative values are refused first.
bool isSymbologyBit(int32_t type) {
    return type > 0 && (type & (type - 1)) == 0;
}

} // namespace

std::vector<int32_t> FindCompareMismatches(const std::vector<uint16_t>& data,
                                           const std::vector<uint16_t>& compare,
                                           const uint8_t* mask) {
    std::vector<int32_t> mismatches;
    // A difference in length adds no position here; CompareResultSid tests the lengths itself. For
    // example ABC1 against ABD gives only position 2. A mask, when given, must cover at least n
    // positions.
    const size_t n = std::min(data.size(), compare.size());
    for (size_t i = 0; i < n; ++i)
        if (data[i] != compare[i] && (mask == nullptr || mask[i] == 0))
            mismatches.push_back(int32_t(i));
    return mismatches;
}

uint16_t CompareResultSid(int32_t index, int32_t readCount, bool compareApplies, int32_t mismatches,
                          int32_t dataLength, int32_t compareLength) {
    // The index counts from 0, so index 2 needs three codes read; with two this returns the
    // no-read text whatever the compare says.
    if (readCount < index + 1)
        return kNoReadSid;
    // The lengths are tested as well because ABC against ABCD has no differing position, yet 3 and
    // 4 differ and the result is a mismatch.
    if (!compareApplies || (mismatches == 0 && dataLength == compareLength))
        return 0;
    return kMismatchSid;
}

BarcodeDataCompareScrn::BarcodeDataCompareScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kOutputFormatSid), kTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHome(MakePictureButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakePictureButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakePictureButton(kBackId, kDoneButton, kDoneButtonPressed)),
      mTrigger(MakePictureButton(kTriggerId, kTriggerButton, kTriggerButtonPressed)),
      mCodeName(makePrompt(kCodeNameId, kWhite, kJustifyLeft)),
      mCodeLength(makePrompt(kCodeLengthId, kWhite, kJustifyRight)),
      mData(makeBox(kViewerDataBoxId)),
      mCompareName(makePrompt(kCompareNameId, kWhite, kJustifyLeft)),
      mCompareLength(makePrompt(kCompareLengthId, kWhite, kJustifyRight)),
      mCompare(makeBox(kViewerCompareBoxId)),
      mResult(makePrompt(kViewerResultId, kRed, kJustifyCenter)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    // The compare prompts and the compare box are left out, in line with mCompareShown starting
    // false; showCompareData brings them in when the compare applies.
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mTrigger), static_cast<PegThing*>(mCodeName),
                            static_cast<PegThing*>(mCodeLength), static_cast<PegThing*>(mData),
                            static_cast<PegThing*>(mResult)})
        Add(child);
    // The children were made with empty rectangles, so they get their places only here.
    Relayout(LogicalScreenRect());
}

BarcodeDataCompareScrn::~BarcodeDataCompareScrn() {
    // These are the children that SetChildVisible can take out of the window. One without a parent
    // would not go with the window and is deleted here; one that still has a parent is left to it,
    // since deleting it twice must not happen.
    for (PegThing* child :
         {static_cast<PegThing*>(mHome), static_cast<PegThing*>(mTrigger),
          static_cast<PegThing*>(mCompareName), static_cast<PegThing*>(mCompareLength),
          static_cast<PegThing*>(mCompare)})
        if (child->Parent() == nullptr)
            delete child;
}

// Two text rows and two boxes between the top corner buttons and the
// bottom ones; without the compare the code's box takes both boxes' room.
void BarcodeDataCompareScrn::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect bottomLeft = GetBottomLeftCornerRect();
    const PegRect bottomRight = GetBottomRightCornerRect();
    const PegRect bar = GetTitleBarRect();
    mTitle->Resize(PegRect(bar.left, bar.top - 2, bar.right, bar.bottom - 2));
    mHome->Resize(
        PegRect(topLeft.left - 2, topLeft.top - 2, topLeft.right - 2, topLeft.bottom - 2));
    mHelp->Resize(
        PegRect(topRight.left + 2, topRight.top - 2, topRight.right + 2, topRight.bottom - 2));
    mBack->Resize(PegRect(bottomLeft.left - 2, bottomLeft.top + 2, bottomLeft.right - 2,
                          bottomLeft.bottom + 2));
    mTrigger->Resize(PegRect(bottomRight.left + 2, bottomRight.top + 2, bottomRight.right + 2,
                             bottomRight.bottom + 2));
    const int32_t width = LogicalScreenWidth();
    const int32_t h = TextHeight(&kLatinFont15);
    const int32_t t = topLeft.bottom;
    // The room between the corner buttons, less two text rows and 23 pixels of spacing, is shared
    // by two boxes. With t 40, bottomLeft.top 200 and h 15 each box gets (200 - 40 - 30 - 23) / 2
    // = 53, and the rows come out as 41 to 57, 58 to 110, 112 to 128 and 129 to 181.
    const int32_t boxHeight = (bottomLeft.top - t - 2 * h - 23) / 2;
    const int32_t leftEdge = topLeft.left;
    const int32_t rightEdge = topRight.right;
    // On a width of 320 the length prompt starts at 204 while the name prompt runs to 223. Both
    // share that strip, the name justified left and the length right.
    const int32_t split = width - width / 3 - 10;
    const PegRect row1(leftEdge, t + 1, rightEdge, t + h + 2);
    mCodeName->Resize(PegRect(row1.left, row1.top, width * 2 / 3 + 10, row1.bottom));
    mCodeLength->Resize(PegRect(split, row1.top, row1.right, row1.bottom));
    const PegRect box1(leftEdge, row1.bottom + 1, rightEdge, row1.bottom + boxHeight);
    const PegRect row2(leftEdge, box1.bottom + 2, rightEdge, box1.bottom + 2 + h + 1);
    const PegRect box2(leftEdge, row2.bottom + 1, rightEdge, row2.bottom + boxHeight);
    mCompareName->Resize(PegRect(row2.left, row2.top, width * 2 / 3 + 10, row2.bottom));
    mCompareLength->Resize(PegRect(split, row2.top, row2.right, row2.bottom));
    mCompare->Resize(box2);
    // Depends on mCompareShown, so the flag has to be set before the layout is done, as
    // showCompareData does.
    mData->Resize(mCompareShown ? box1 : PegRect(box1.left, box1.top, box1.right, box2.bottom));
    mResult->Resize(PegRect(bottomLeft.right + 10, box2.bottom + 10, bottomRight.left - 10,
                            bottomRight.bottom));
}

int32_t BarcodeDataCompareScrn::readCount() const {
    const Insp::BarcodeTool* tool = shownBarcodeTool();
    return tool != nullptr ? tool->myResultBarcodeCount : kNoBuffer;
}

void BarcodeDataCompareScrn::showCompareData(int32_t index) {
    // Asked again for every result shown, so a change of the setting takes effect with the next
    // one.
    mCompareShown = index == 0 && BarcodeToolIsCompareEnabled(kFirstBarcodeTool, nullptr);
    for (PegThing* child :
         {static_cast<PegThing*>(mCompareName), static_cast<PegThing*>(mCompareLength),
          static_cast<PegThing*>(mCompare)})
        SetChildVisible(this, child, mCompareShown);
    // Cleared even when the compare does not apply, so that no old compare data stays behind in
    // the hidden box.
    mCompare->ClearData();
    if (mCompareShown)
        ShowCompareDataInEdit(*mCompare);
    // The data box changes height with the flag, so the window is laid out again within its
    // present rectangle.
    Relayout(mReal);
}

void BarcodeDataCompareScrn::ShowResult(int32_t index, const uint8_t* bytes, const char16_t* wide,
                                        int32_t length) {
    // Taken before showCompareData clears the compare box, and given back to both boxes at the
    // end, so that the user's position survives a new result.
    const int32_t cursor = mCompare->GetCursorDataIndex(false);
    const bool logged = GetMenuHost().ShowsLoggedFrame();
    int32_t mode = 0;
    DevSettingsGetTriggerMode(mode);
    SetChildVisible(this, mHome, !logged);
    // The trigger button is offered only for live frames and when a trigger mode is set. Should
    // the call leave mode untouched, it stays 0, which is not kTriggerModeNone, and the button is
    // shown.
    SetChildVisible(this, mTrigger, !logged && mode != kTriggerModeNone);
    mIndex = index;
    showCompareData(index);
    mData->ClearData();
    // A length of 0 or above the capacity leaves the box empty, as it was just cleared. Units take
    // precedence over bytes when both are given.
    if (length >= 1 && length <= kViewerCapacity) {
        if (wide != nullptr)
            mData->SetWideData(wide, nullptr, length);
        else
            mData->SetByteData(nullptr, bytes, length);
    }
    mMismatches.clear();
    if (mCompareShown) {
        const bool masked = BarcodeToolIsCompareMaskEnabled(kFirstBarcodeTool, nullptr);
        // Compares what the boxes hold rather than the passed pointers, so both boxes must be
        // filled by now. The mask is handed over only while masking is enabled; null means that
        // every position counts.
        mMismatches = FindCompareMismatches(unitsOf(*mData), unitsOf(*mCompare),
                                            masked ? SharedCompareRecord().mask : nullptr);
    }
    // Each position lies within the shorter of the two contents, so the same index is valid in
    // both boxes.
    for (int32_t position : mMismatches) {
        mData->AddHighlight(position);
        mCompare->AddHighlight(position);
    }
    mData->SetCursorToDataIndex(cursor);
    mCompare->SetCursorToDataIndex(cursor);
    // The count comes from the buffer itself, not from the passed length, so an empty code that
    // was read is told apart from one that was not.
    updateTexts(readCount());
    Redraw();
}

void BarcodeDataCompareScrn::updateTexts(int32_t count) {
    PegPrompt* const texts[] = {mCodeName, mCodeLength, mCompareName, mCompareLength, mResult};
    // All texts are blanked first, so that each early return below leaves nothing of the previous
    // code on the screen.
    for (PegPrompt* p : texts)
        setText(p, u"");
    if (count == kNoBuffer)
        return;
    const std::u16string number = SidString(kBarcodeSid) + u" #" + IntToText(mIndex + 1);
    // With mIndex 2 the name reads #3 and three codes must have been read. Otherwise the length is
    // written as 0, the data box is emptied and the no-read text appears.
    if (count < mIndex + 1) {
        setText(mCodeName, number);
        setText(mCodeLength, SidString(kLengthSid) + u": 0");
        mData->ClearData();
        setText(mResult, SidString(kNoReadSid));
        return;
    }
    const Insp::BarcodeTool* tool = shownBarcodeTool();
    // Reached only when the count covers mIndex, so the entry belongs to a code that was read.
    const Insp::Barcode* code = tool != nullptr ? tool->myResultBarcodes[mIndex] : nullptr;
    std::u16string name = number;
    // The symbology is added only for a code with data. A type with exactly one bit set has a name
    // of its own; anything else gets the kMultipleSid text.
    if (code != nullptr && code->myDataLength > 0)
        name +=
            u" (" +
            SidString(isSymbologyBit(code->myType) ? SymbologyTextId(code->myType) : kMultipleSid) +
            u")";
    setText(mCodeName, name);
    setText(mCodeLength, lengthText(mData->DataLength()));
    if (mCompareShown) {
        setText(mCompareName, SidString(kCompareDataSid));
        setText(mCompareLength, lengthText(mCompare->DataLength()));
    }
    // While the compare is hidden its flag makes the result 0, so the length of the empty compare
    // box does not count as a difference.
    const uint16_t result =
        CompareResultSid(mIndex, count, mCompareShown, int32_t(mMismatches.size()),
                         mData->DataLength(), mCompare->DataLength());
    setText(mResult, SidString(result));
}

void BarcodeDataCompareScrn::SetFrameNumber(int32_t frame) {
    setText(mTitle, u"Frame #" + IntToText(frame));
    mTitle->Redraw();
}

void BarcodeDataCompareScrn::SetResultCount(int32_t index, int32_t count) {
    // A count outside 1 to 10 keeps the previous offer, while the index is taken over in either
    // case.
    if (count >= 1 && count <= 10)
        mOffered = count;
    mIndex = index;
}

void BarcodeDataCompareScrn::SelectResult(int32_t count) {
    // Falls back to the first code when the selected one no longer exists: index 4 with a count of
    // 3 becomes 0. A count of 0 also ends at index 0.
    if (mIndex >= count)
        mIndex = 0;
    if (count != mOffered && count >= 1 && count <= 10)
        mOffered = count;
    ShowSelectedResult();
}

void BarcodeDataCompareScrn::ShowSelectedResult() {
    const Insp::BarcodeTool* tool = shownBarcodeTool();
    // Without a tool, or with too few codes, ShowResult gets no data and a length of 0. It still
    // has to run, to clear the old data and let updateTexts choose between blank texts and the
    // no-read text.
    if (tool == nullptr || tool->myResultBarcodeCount < mIndex + 1) {
        ShowResult(mIndex, nullptr, nullptr, 0);
        return;
    }
    const Insp::Barcode* code = tool->myResultBarcodes[mIndex];
    ShowResult(mIndex, code->myData, code->myWideData, code->myDataLength);
}

// Moves the other box to the same data index and scrolls it there, so that both show the same
// position.
void BarcodeDataCompareScrn::followCursor(AdvEditBox& from, AdvEditBox& to) {
    const int32_t index = from.GetCursorDataIndex(false);
    to.SetCursorToDataIndex(index);
    to.ScrollToCursor();
    Redraw();
}

// Takes the screen off its parent without deleting it, then returns to the statistics page.
void BarcodeDataCompareScrn::leave() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GetMenuHost().ShowStatisticsPage();
}

int BarcodeDataCompareScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    // Tested before the click filter below, because any signal from the two boxes may mean that
    // the cursor moved. Without the compare there is no partner to follow and the signal is simply
    // consumed.
    if (id == kViewerDataBoxId || id == kViewerCompareBoxId) {
        if (mCompareShown)
            followCursor(id == kViewerDataBoxId ? *mData : *mCompare,
                         id == kViewerDataBoxId ? *mCompare : *mData);
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kHomeId:
    case kBackId:
        leave();
        return 0;
    case kHelpId:
        ShowSetupHelp(kViewerHelpTitleSid, kHelpBodySid);
        return 0;
    case kTriggerId:
        if (MainFrame* frame = GetMainFrame()) {
            frame->TriggerOnce();
            // The buffer is fetched after the trigger call, so the title takes its number from the
            // buffer shown at that point, or 0 when there is none.
            const InspBuf* buffer = shownBuffer();
            SetFrameNumber(buffer != nullptr ? buffer->inspection.InspFrameNumber : 0);
        }
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
