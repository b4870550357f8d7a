// The status messages over the picture and the text labels beside shapes.

#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/files/ImageFolder.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeScreen.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/screen/WideText.h"
#include "vision/base/WideString.h"
#include "vision/regions/Rectangle.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr COLORVAL kMessageText = 0xFFE0;
constexpr COLORVAL kMessageBox = 0x0000;
constexpr COLORVAL kLabelText = 0xFFE0;
constexpr COLORVAL kLabelBox = 0x000F; // dark blue, RGB565 (0, 0, 15)
constexpr COLORVAL kNumberText = 0xFFFF;
constexpr COLORVAL kNumberBox = 0x0000;
constexpr COLORVAL kQuadPassed = 0x05E0;
constexpr COLORVAL kQuadFailed = 0xB800;
constexpr uint32_t kDashedPattern = 0xF0F0F0F0;
constexpr int32_t kQuadLineWidth = 2;

// Font roles.
const PegFont* const kMessageFont = &kLatinFont17;
const PegFont* const kSmallMessageFont = &kLatinFont12;
const PegFont* const kBottomBarFont = &kLatinFont12;
const PegFont* const kLabelFont = &kLatinFont15;

// A line narrower than this is drawn without its box.
constexpr int32_t kMinBoxedWidth = 15;
constexpr int32_t kMessageBoxMargin = 5;
// What a message line's box takes beside its text, both sides.
constexpr int32_t kSecondLineMargin = 12;
constexpr int32_t kMessageHalfUnits = 512; // 511 characters and the terminator

constexpr uint16_t kWaitingForTriggerSid = 1699;

// The teach statuses the remote-teach result names.
constexpr int32_t kTeachSucceeded = 0;
constexpr int32_t kTeachPatternInvalid = 10;
constexpr int32_t kTeachNoBarcode = 20;
constexpr int32_t kTeachCompareOff = 21;

// The home screen's own messages.
constexpr uint16_t kSelectRoiSid = 1715;          // "Select ROI to teach"
constexpr uint16_t kNoImageSid = 1716;            // "No image found."
constexpr uint16_t kNoMatchingLogSid = 1717;      // "No matching resolution log found"
constexpr uint16_t kInvalidParameterSid = 1718;   // "Invalid Tool Parameter"
constexpr uint16_t kTeachingSid = 1719;           // "Teaching ..."
constexpr uint16_t kUnselectRoiSid = 1720;        // "Unselect ROI for Live mode"
constexpr uint16_t kPatternInvalidSid = 1721;     // "WARNING: Pattern is Invalid."
constexpr uint16_t kTeachSuccessSid = 1722;       // "Remote Teach successfully executed."
constexpr uint16_t kTeachFailedSid = 1723;        // "Remote Teach execution failed."
constexpr uint16_t kCompareDataUpdatedSid = 1724; // "Compare data updated."
constexpr uint16_t kNoBarcodeSid = 1725;          // "No barcode found."
constexpr uint16_t kCompareOffSid = 1726;         // "Compare mode is currently disabled."
constexpr uint16_t kPatternChangedSid = 1727;     // "pattern changed"
constexpr uint16_t kIncompatibleLogSid = 1728;    // "Incompatible Inspection Log image detected."

// The label's box reaches this far beyond its text.
constexpr int32_t kLabelBoxLeft = 5;
constexpr int32_t kLabelBoxRight = 3;
// Label placement on the screen.
constexpr int32_t kLabelHalfWidthCap = 91;
constexpr int32_t kLabelCapWidth = 192;
constexpr int32_t kLabelEdgeRoom = 30;
constexpr int32_t kLabelRightMargin = 10;
constexpr int32_t kLabelRightInset = 13;
constexpr char16_t kCharWidthSample[] = u"No Image Found";
constexpr int32_t kCharWidthSampleUnits = 14;
// The character budget divides by one less than this.
constexpr int32_t kMinAverageCharWidth = 2;
constexpr float kRadiansPerDegree = 0.017453292f;
// Names drawn at their regions are tool and pattern names.
constexpr int32_t kLabelTextUnits = kOverlayToolNameUnits;

// Message fonts go through here to suit the current language. The labels beside shapes use
// kLabelFont directly and change to WideFont only for wide characters.
const PegFont* roleFont(const PegFont* font) {
    return LanguageFont(font);
}

// The reasons a failed remote teach shows under its first line.
const char16_t* teachFailureText(int32_t reason) {
    // Reasons without a text of their own still give a pointer that is not null, so
    // DrawCentredMessage keeps to its layout for two texts.
    switch (reason) {
    case kTeachNoBarcode:
        return LookupSidText(kNoBarcodeSid);
    case kTeachCompareOff:
        return LookupSidText(kCompareOffSid);
    default:
        return u"";
    }
}

// One line in the message colour, on a black box unless it is narrow.
void drawMessageLine(PegScreen& screen, int32_t left, int32_t top, const char16_t* text,
                     const PegFont* font, int32_t count = -1) {
    // For a text 100 wide and 17 high at left 50, top 20, the box covers columns 45 to 154 and
    // rows 19 to 36. The same count goes to measuring and drawing, so the box fits the part of the
    // text that is drawn.
    const int32_t width = TextWidth(text, font, count);
    if (width > kMinBoxedWidth)
        screen.RectFill(PegRect(left - kMessageBoxMargin, top - 1,
                                left + width - 1 + kMessageBoxMargin, top + TextHeight(font) - 1),
                        kMessageBox);
    screen.DrawText(PegPoint{int16_t(left), int16_t(top)}, text, font, kMessageText, 0, false,
                    count);
}

// A line wider than the rectangle gets a left edge outside it and sticks out about equally on both
// sides.
int32_t centredLeft(const PegRect& rect, int32_t width) {
    return rect.left + (rect.Width() - width) / 2;
}

// How wide a centred message line may be: the zoom controls stand on the
// picture's right edge, so a line keeps as far from either edge and stays
// centred and in sight, its box's margins included.
int32_t messageRoom(const PegRect& control) {
    // With a control 640 wide whose right edge is 639 and buttons starting at 600, edge is 40 and
    // the room is 640 - 80 - 12 = 548. The lower bound of 0 covers buttons that lie outside the
    // control, which take no room away.
    const int32_t edge = std::max(0, control.right - GetRightEdgeUpperButtonRect().left + 1);
    return control.Width() - 2 * edge - kSecondLineMargin;
}

// Part of a text drawn as one line.
struct MessagePiece {
    int32_t from;
    int32_t units;
};

// A text too wide for the room goes on in lines broken at its blanks; a
// word wider than the room keeps its line.
std::vector<MessagePiece> wordLines(const char16_t* text, const PegFont* font, int32_t room) {
    // Each line starts with the whole rest of the text and gives up one word at a time from the
    // end until it fits. If nine characters fit, "AAAA BBBB CCCC" gives the pieces {0, 9} and {10,
    // 4}. An empty text gives no lines.
    std::vector<MessagePiece> lines;
    const int32_t length = wideStrLen(text);
    int32_t from = 0;
    while (from < length) {
        int32_t end = length;
        while (TextWidth(text + from, font, end - from) > room) {
            int32_t blank = end - 1;
            while (blank > from && text[blank] != u' ')
                --blank;
            // No blank is left after the line's start, so the word stays whole although it is too
            // wide. Since end stays beyond from, the outer loop moves on with each line.
            if (blank <= from)
                break;
            end = blank;
        }
        lines.push_back(MessagePiece{from, end - from});
        from = end;
        // Blanks at the break belong to neither line; left in, they would shift the next line off
        // centre.
        while (from < length && text[from] == u' ')
            ++from;
    }
    return lines;
}

// A text too wide for the room is cut into the fewest pieces of equal
// length in characters that each fit (two halves, when they do), each at
// most 511 characters.
std::vector<MessagePiece> equalPieces(const char16_t* text, const PegFont* font, int32_t room) {
    const int32_t length = wideStrLen(text);
    std::vector<MessagePiece> pieces;
    // Tries one piece, then two, and so on until all pieces fit. If even single characters are too
    // wide, the last split is returned as it is. An empty text gives one piece of no characters.
    for (int32_t count = 1; count <= std::max(1, length); ++count) {
        pieces.clear();
        bool fit = true;
        for (int32_t i = 0; i < count; ++i) {
            // Piece i ends where piece i + 1 begins, so no character falls between two cuts and
            // the lengths differ by one at most: 7 characters in two pieces give 0 to 3 and 3 to
            // 7. The product is taken in 64 bits so that it can't overflow.
            const int32_t from = int32_t(int64_t(length) * i / count);
            const int32_t to = int32_t(int64_t(length) * (i + 1) / count);
            const int32_t units = std::min(to - from, kMessageHalfUnits - 1);
            fit = fit && TextWidth(text + from, font, units) <= room;
            pieces.push_back(MessagePiece{from, units});
        }
        if (fit)
            break;
    }
    return pieces;
}

// In log view the inspection comes from the main frame's current buffer, so labels belong to the
// logged picture; otherwise, or without a buffer, it is the running one. Callers check the result
// for null.
Inspection* shownInspection() {
    const HomeScreen* home = GetHomeScreen();
    MainFrame* frame = GetMainFrame();
    if (home != nullptr && home->logView && frame != nullptr &&
        frame->GetCurrentInspBuf() != nullptr)
        return &frame->GetCurrentInspBuf()->inspection;
    return GetInspectionList().GetRunning();
}

} // namespace

// Cuts the text in place to n characters, the last two of them dots: "Pattern" with n = 5 becomes
// "Pat..". Only a text shorter than n stays as it is, so one of exactly n characters gets the dots
// too. For n = 1 one character is left, for 0 or less none.
void TruncateWithDots(char16_t* text, int32_t n) {
    if (text == nullptr)
        return;
    // Too short for the dots: only cut, and never before the text.
    n = std::max(n, 0);
    if (wideStrLen(text) < n)
        return;
    if (n >= 2) {
        text[n - 2] = u'.';
        text[n - 1] = u'.';
    }
    // The text has at least n characters here, so this writes inside it or on its terminator, not
    // beyond the buffer.
    text[n] = u'\0';
}

// The capacity counts the terminator: "AB" in a buffer of 4 takes only "C" from "CDE". The
// destination must already be terminated, since the text is added at its end; a null text adds
// nothing.
void AppendBounded(char16_t* dst, int32_t capacity, const char16_t* text) {
    int32_t length = wideStrLen(dst);
    for (; text != nullptr && *text != u'\0' && length + 1 < capacity; ++text)
        dst[length++] = *text;
    if (length < capacity)
        dst[length] = u'\0';
}

// Status messages.

const PegFont* DeviceOverlayCtrl::smallMessageFont() {
    return roleFont(kSmallMessageFont);
}

// At most one message is drawn, the first in this order whose flag is set. A set flag also holds
// back those below it when its own method finds nothing to draw, as DrawTeachStatus and
// DrawToolLabelMessage may. Suppressing image messages affects only the last two.
void DeviceOverlayCtrl::drawStatusMessage() {
    const bool imageMessages = imageMessagesSuppressed == 0;
    if (incompatibleLogShown)
        DrawCentredMessage(LookupSidText(kIncompatibleLogSid), nullptr);
    else if (waitingForTrigger)
        DrawCentredMessage(LookupSidText(kWaitingForTriggerSid), nullptr);
    else if (teachStatusShown)
        DrawTeachStatus();
    else if (invalidParamShown)
        DrawCentredMessage(LookupSidText(kInvalidParameterSid), nullptr);
    else if (teachingShown)
        DrawCentredMessage(LookupSidText(kTeachingSid), nullptr);
    else if (toolLabelShown)
        DrawToolLabelMessage();
    else if (unselectMessageShown)
        DrawCentredMessage(LookupSidText(kUnselectRoiSid), nullptr);
    else if (noImageShown && imageMessages)
        DrawCentredMessage(LookupSidText(kNoImageSid), GetImageFolderPath());
    else if (noMatchingLogShown && imageMessages)
        DrawCentredMessage(LookupSidText(kNoMatchingLogSid), GetImageFolderPath());
}

void DeviceOverlayCtrl::DrawCentredMessage(const char16_t* first, const char16_t* second) {
    if (first == nullptr)
        return;
    PegScreen& screen = *Screen();
    const PegFont* firstFont = roleFont(kMessageFont);
    const int32_t middle = mReal.top + mReal.Height() / 2;
    // Both texts share the room but are split differently: the first at its blanks, the second
    // into equal lengths.
    const int32_t room = messageRoom(mReal);
    const std::vector<MessagePiece> firstLines = wordLines(first, firstFont, room);
    // With two lines of height 20 and the middle at 240, a single text starts at 220 and ends at
    // 260. Above a second text it starts at 200 and ends at 240, where the second begins.
    const int32_t lineHeight = TextHeight(firstFont);
    const int32_t count = int32_t(firstLines.size());
    // One text is centred; over a second one its last line lies one line
    // above the centre.
    int32_t top = second == nullptr ? middle - count * lineHeight / 2 : middle - count * lineHeight;
    for (const MessagePiece& line : firstLines) {
        // Each line is centred by its own width, so lines of different lengths don't share a left
        // edge.
        drawMessageLine(screen,
                        centredLeft(mReal, TextWidth(first + line.from, firstFont, line.units)),
                        top, first + line.from, firstFont, line.units);
        top += lineHeight;
    }
    if (second == nullptr)
        return;
    const PegFont* secondFont = smallMessageFont();
    top = middle;
    // Cutting by length rather than at blanks lets a folder path without blanks fit as well.
    for (const MessagePiece& piece : equalPieces(second, secondFont, room)) {
        drawMessageLine(screen,
                        centredLeft(mReal, TextWidth(second + piece.from, secondFont, piece.units)),
                        top, second + piece.from, secondFont, piece.units);
        top += TextHeight(secondFont);
    }
}

void DeviceOverlayCtrl::DrawBottomBarMessage(const char16_t* text) {
    if (text == nullptr)
        return;
    // The text stays on one line here, centred in the bar both ways; no room is worked out and
    // nothing is split.
    const PegFont* font = roleFont(kBottomBarFont);
    const PegRect bar = GetBottomBarRect();
    drawMessageLine(*Screen(), centredLeft(bar, TextWidth(text, font)),
                    bar.top + (bar.Height() - TextHeight(font)) / 2, text, font);
}

void DeviceOverlayCtrl::DrawTeachStatus() {
    MainFrame* frame = GetMainFrame();
    const InspBuf* buffer = frame != nullptr ? frame->GetCurrentInspBuf() : nullptr;
    // The result of a teach is kept in the current inspection buffer, so there is nothing to show
    // before a buffer exists and its teach is done.
    if (buffer == nullptr || !buffer->remoteTeachDone)
        return;
    const int32_t status = buffer->remoteTeachStatus;
    // This edition reports a changed pattern or an invalid one under the first line, where the
    // others report compare data or the reason of the failure.
    if (IsTolvEdition()) {
        if (status == kTeachSucceeded)
            DrawCentredMessage(LookupSidText(kTeachSuccessSid), LookupSidText(kPatternChangedSid));
        else if (status == kTeachPatternInvalid)
            DrawCentredMessage(LookupSidText(kTeachFailedSid), LookupSidText(kPatternInvalidSid));
        else
            DrawCentredMessage(LookupSidText(kTeachFailedSid), nullptr);
        return;
    }
    if (status == kTeachSucceeded) {
        DrawCentredMessage(LookupSidText(kTeachSuccessSid), LookupSidText(kCompareDataUpdatedSid));
        return;
    }
    if (status == kTeachNoBarcode || status == kTeachCompareOff)
        teachFailureSid = status;
    // The member passed here holds a status such as 20 or 21, not a text id; teachFailureText does
    // the lookup.
    DrawCentredMessage(LookupSidText(kTeachFailedSid), teachFailureText(teachFailureSid));
}

void DeviceOverlayCtrl::DrawToolLabelMessage() {
    const SelectedToolRef& selected = GetSelectedToolRef();
    // With no tool selected the user is asked to pick a region, and a label that is not empty
    // follows in quotes: the label Part A adds 'Part A' after the prompt.
    if (selected.type == 0) {
        std::u16string text = LookupSidText(kSelectRoiSid);
        if (toolLabel[0] != u'\0')
            text += u" '" + std::u16string(toolLabel) + u"'";
        DrawBottomBarMessage(text.c_str());
        return;
    }
    if (selected.type != Insp::kMatchTool && selected.type != Insp::kSortTool)
        return;
    const Inspection* shown = shownInspection();
    // The warning is left out only when there are several sensor tools and the label names another
    // than the selected one. With a single tool, or with no inspection, the names are not compared
    // and the warning is drawn.
    const bool otherTool = shown != nullptr && shown->getSensorToolCount() > 1 &&
                           wideStrCmp(selected.name, toolLabel) != 0;
    if (!otherTool)
        DrawCentredMessage(LookupSidText(kPatternInvalidSid), nullptr);
}

void DeviceOverlayCtrl::DrawSortPatternLabels() {
    const Inspection* inspection = shownInspection();
    if (inspection == nullptr)
        return;
    for (const Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next) {
        if (tool->getToolType() != Insp::kSortTool)
            continue;
        // The cast relies on the tool type tested just above; a tool of another type must not get
        // here.
        const auto& sort = static_cast<const Insp::SortTool&>(*tool);
        for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot) {
            // The slot is added to kOverlaySortRegion to get the overlay kind, so each stored
            // pattern has a region kind of its own. The same kind finds the region here and again
            // in DrawItemLabel.
            const int32_t kind = slot + kOverlaySortRegion;
            OverlayItem region;
            const Insp::SortPattern* pattern = sort.getPattern(slot);
            // FindItem fills region, so it has to stand before the test of region.shown. A name is
            // drawn only for a region on show whose pattern exists and has a valid target.
            if (FindItem(kind, kOverlayOwnRegion, region) && region.shown && pattern != nullptr &&
                pattern->target.valid != 0)
                DrawItemLabel(pattern->name, kind, kOverlayOwnRegion);
        }
    }
}

// Text labels.

int32_t DeviceOverlayCtrl::AverageCharWidth() {
    // The sample's width is divided by its 14 characters in whole numbers, so 118 gives 8. The
    // result is at least 2, because PlaceQuadLabel divides by one less and must not divide by
    // zero.
    const int32_t width = TextWidth(kCharWidthSample, kLabelFont) / kCharWidthSampleUnits;
    return width > kMinAverageCharWidth ? width : kMinAverageCharWidth;
}

void DeviceOverlayCtrl::DrawTextLabel(int32_t number, PegPoint anchor, const char16_t* text,
                                      bool withNumber, bool wideFont) {
    if (text == nullptr)
        return;
    // The wide font is used only if there is one; otherwise the label font stands in.
    const PegFont* font = wideFont && WideFont() != nullptr ? WideFont() : kLabelFont;
    PegScreen& screen = *Screen();
    const int32_t height = TextHeight(font);
    const int32_t textWidth = TextWidth(text, font);
    if (!withNumber) {
        // The anchor is the middle of the label's lower edge, so the text stands above it. With y
        // = 100 and height 15, 100 - 15.5 = 84.5 is cut to 84, and the box covers rows 83 to 98.
        const int32_t left = anchor.x - textWidth / 2;
        const int32_t top = int32_t(float(anchor.y) - (float(height) + 0.5f));
        screen.RectFill(PegRect(left - kLabelBoxLeft, top - 1,
                                left + textWidth - 1 + kLabelBoxRight, top + height - 1),
                        kLabelBox);
        screen.DrawText(PegPoint{int16_t(left), int16_t(top)}, text, font, kLabelText, 0, false);
        return;
    }
    char numberText[16];
    std::snprintf(numberText, sizeof numberText, "%d ", number);
    char16_t numberUnits[16] = {};
    wideStrFromAscii(numberUnits, numberText);
    const int32_t numberWidth = TextWidth(numberUnits, font);
    // Number, a gap of 2 and text are centred as one line. The number's width already includes the
    // blank that follows its digits.
    const int32_t whole = numberWidth + 2 + textWidth;
    const int32_t left = anchor.x - whole / 2;
    const int32_t top = int32_t(float(anchor.y) - (float(height) + 0.5f));
    screen.RectFill(PegRect(left - kLabelBoxLeft, top - 1, left + whole - 1 + kLabelBoxRight,
                            top + height - 1),
                    kLabelBox);
    const PegRect numberBox(left - kLabelBoxLeft, top - 1, left + numberWidth - 1,
                            top + height - 1);
    // The number's box is filled over the left part of the label's box, so it has to come after
    // that fill and before the digits.
    screen.RectFill(numberBox, kNumberBox);
    screen.Rectangle(numberBox, kNumberText, 1);
    screen.DrawText(PegPoint{int16_t(left), int16_t(top)}, numberUnits, font, kNumberText, 0,
                    false);
    // The text's offset below the number counts the number's width, as the
    // labels have always been placed.
    const int32_t textTop = top + (height - numberWidth) / 2 - 1;
    screen.DrawText(PegPoint{int16_t(left + numberWidth + 2), int16_t(textTop)}, text, font,
                    kLabelText, 0, false);
}

bool DeviceOverlayCtrl::IsQuadVisible(const PackedPoint corners[4]) const {
    const PegRect& r = mReal;
    // The extremes start at the far ends of the range, so the first corner replaces all four. They
    // are complete only if no corner lies inside the control, and only then are they used.
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int32_t i = 0; i < 4; ++i) {
        const PackedPoint p = ImageToScreen(PackedX(corners[i]), PackedY(corners[i]));
        const int32_t x = PackedX(p);
        const int32_t y = PackedY(p);
        if (r.Contains(x, y))
            return true;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // With no corner inside, the quad's bounding box decides. In a control of 640 x 480, a box
    // from x -50 to 700 and y 100 to 200 crosses the whole width and meets its rows, so it counts
    // as visible.
    const bool acrossWidth = minX < r.left && maxX > r.right;
    const bool acrossHeight = minY < r.top && maxY > r.bottom;
    const bool meetsRows = minY <= r.bottom && maxY >= r.top;
    const bool meetsColumns = minX <= r.right && maxX >= r.left;
    // Edges lying exactly on the control's count here, which the strict comparisons above would
    // turn down.
    if (minX <= r.left && maxX >= r.right && minY <= r.top && maxY >= r.bottom)
        return true;
    return (acrossWidth && meetsRows) || (acrossHeight && meetsColumns);
}

QuadLabelPlace DeviceOverlayCtrl::PlaceQuadLabel(const PackedPoint corners[4],
                                                 const char16_t* text) const {
    int32_t width = 0;
    int32_t height = 0;
    // Only the x of the returned point is used, as the label's middle; the height comes from the
    // quad's top edge. The call also fills width and height, which are not needed further on.
    int32_t x = PackedX(ScreenBoundsOfQuad(corners, width, height));
    int32_t y = TopEdgeMidY(corners);
    const int32_t textWidth = TextWidth(text, kLabelFont);
    // Half the label's width, capped for long texts: a width of 100 gives 50, 192 still gives 96,
    // and 200 gives 91. The same value sets the place on the screen and the number of characters.
    const int32_t half = textWidth > kLabelCapWidth ? kLabelHalfWidthCap : textWidth / 2;
    // Keeps the label off the left edge. With half = 50, x = 20 would start at -30 and becomes 80,
    // so the label starts at 30; x = 60 would start at 10 and becomes 60 + 30 + 10 = 100, so it
    // starts at 50.
    if (x - half < 0)
        x = half + kLabelEdgeRoom;
    else if (x - half < kLabelEdgeRoom)
        x = x + kLabelEdgeRoom + (x - half);
    const int32_t screenWidth = LogicalScreenWidth();
    // On a screen 640 wide with half = 50, x = 600 would reach 650, beyond 630, and becomes 577,
    // so the label ends at 627. This comes after the left edge, so the right edge wins if both
    // apply.
    if (x + half > screenWidth - kLabelRightMargin)
        x = screenWidth - kLabelRightInset - half;
    // DrawTextLabel puts the text above its anchor, so one text height is added to keep the label
    // below the rectangle in the top left corner.
    y = std::max(y, GetTopLeftCornerRect().bottom + TextHeight(kLabelFont));
    QuadLabelPlace place;
    place.anchor = PegPoint{int16_t(x), int16_t(y)};
    // The number of characters to keep. With half = 40 and an average width of 9 it is 80 / 8 + 3
    // = 13. A visible quad gets at least 3, so 0 is free to mean that no label is drawn.
    place.budget = IsQuadVisible(corners) ? 2 * half / (AverageCharWidth() - 1) + 3 : 0;
    return place;
}

void DeviceOverlayCtrl::DrawItemLabel(const char16_t* text, int32_t overlayKind,
                                      int32_t maskIndex) {
    OverlayItem item;
    if (text == nullptr || !FindItem(overlayKind, maskIndex, item))
        return;
    // The item's angle is in degrees and the rectangle takes radians. Its corners are turned with
    // it, so the label follows the shape as it stands in the picture.
    const VC::Rectangle box(VC::FloatPoint(item.x1, item.y1), VC::FloatPoint(item.x2, item.y2),
                            item.angle * kRadiansPerDegree);
    const VC::FloatPoint points[4] = {box.getULPoint(), box.getURPoint(), box.getLLPoint(),
                                      box.getLRPoint()};
    PackedPoint corners[4];
    // Adding a half before the cut rounds to the nearest pixel: 10.6 becomes 11 and 10.4 becomes
    // 10.
    for (int32_t i = 0; i < 4; ++i)
        corners[i] = PackPoint(int32_t(points[i].x + 0.5f), int32_t(points[i].y + 0.5f));
    const QuadLabelPlace place = PlaceQuadLabel(corners, text);
    if (place.budget == 0)
        return;
    // The name is shortened in a copy, because TruncateWithDots writes into its text and the
    // caller's name must stay whole. The copy keeps one unit for the terminator, and a budget
    // beyond its length changes nothing.
    char16_t shortened[kLabelTextUnits] = {};
    AppendBounded(shortened, kLabelTextUnits, text);
    TruncateWithDots(shortened, place.budget);
    // The font is chosen from the shortened text, so wide characters that were cut off don't
    // count. The 0 is not drawn, as the label has no number.
    DrawTextLabel(0, place.anchor, shortened, false, HasWideChars(shortened));
}

void DeviceOverlayCtrl::DrawQuad(const PackedPoint corners[4], bool failed, bool dashed) {
    // Corners come in image coordinates and are converted once, before the four sides are drawn
    // from them.
    PackedPoint screen[4];
    for (int32_t i = 0; i < 4; ++i)
        screen[i] = ImageToScreen(PackedX(corners[i]), PackedY(corners[i]));
    // Corner 1 to 2, 2 to 4, 3 to 4 and 3 to 1.
    static constexpr int32_t kSides[4][2] = {{0, 1}, {1, 3}, {2, 3}, {2, 0}};
    const COLORVAL colour = failed ? kQuadFailed : kQuadPassed;
    // The corners are expected row by row, upper pair then lower pair, the order DrawItemLabel
    // builds. Joining them simply in turn would draw the diagonal from 2 to 3 instead of the right
    // side.
    for (const auto& side : kSides) {
        const PackedPoint a = screen[side[0]];
        const PackedPoint b = screen[side[1]];
        if (dashed)
            Screen()->PatternLine(PackedX(a), PackedY(a), PackedX(b), PackedY(b), mReal, colour,
                                  kQuadLineWidth, kDashedPattern);
        else
            Screen()->Line(PackedX(a), PackedY(a), PackedX(b), PackedY(b), mReal, colour,
                           kQuadLineWidth);
    }
}
