/*
 * Shows the logged inspections as a strip of film and opens the one chosen. On kMsgShow, if a
 * reload is due, LoadLogs reads the records and gives each a button; a click or a navigation step
 * then leads to ShowFrame, which puts the record into the current InspBuf and has the menu host
 * show it. Record i, button i and frame number i + 1 belong together throughout, and logCount says
 * how many are in use. The buttons are made once and used again for each load, while the records
 * are replaced.
 */
#include "gui/system/LogViewerWnd.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/texts/SidTexts.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/LogFrameBtn.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/LayoutStates.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Palette.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/StaticPegLists.h"
#include "vision/geometry/IntBox.h"
#include "vision/images/ImagePyramid.h"

#include <string>

namespace {

constexpr COLORVAL kWindowColour = 23;
constexpr int32_t kWindowHeight = 142;
constexpr int32_t kWindowInset = 5;
constexpr int32_t kFrameHeight = 125;
constexpr int32_t kFramesShown = 3;
constexpr uint16_t kFrameStyle = 0x8010;
constexpr uint16_t kStripScrollMode = 132;
constexpr uint16_t kStripHiddenStatus = 0x8000;
constexpr int32_t kTextGap = 5;

constexpr int32_t kStatusBarIconAndText = 4;

constexpr uint16_t kSidErrorTitle = 642;
constexpr uint16_t kSidCollecting = 1083;
constexpr uint16_t kSidNoLogs = 1084;
constexpr uint16_t kSidSensorOnly = 1252;

constexpr int32_t kWorkWidth = VC::kSensorWidth / 2;
constexpr int32_t kWorkHeight = VC::kSensorHeight / 2;
constexpr uint8_t kWhiteLevel = 255;

// Under the top corner row, across the screen less a margin.
PegRect viewerRect(const PegRect& screen) {
    // With a screen Height() of 480 this is 481 / 8 + 5 = 65 below its top.
    const int32_t top = screen.top + (screen.Height() + 1) / 8 + kWindowInset;
    return PegRect(screen.left + kWindowInset, top, screen.right - kWindowInset,
                   top + kWindowHeight);
}

const PegFont* textFont() {
    return LanguageFont(&kLatinFont17);
}

} // namespace

LogViewerWnd::LogViewerWnd(const PegRect& rect)
    : PegThing(viewerRect(rect)), screenRect(rect), list(new StaticPegHorzList(mReal)),
      workImage(kWorkWidth, kWorkHeight) {
    SetColor(kWindowColour);
    SetSelectedColor(kWindowColour);
    list->SetColor(0);
    list->RemoveStatus(kStripHiddenStatus);
    list->SetScrollMode(kStripScrollMode);
    // A viewer from 5 to 634 gives (629 - 5) / 3 = 208 pixels for each button.
    const int32_t frameWidth = (mReal.right - mReal.left - kWindowInset) / kFramesShown;
    for (int32_t i = 0; i < kMaxLogFrames; ++i) {
        // The id is the index plus 1; isFrameClick and ShowFrame count on that to get back to the
        // record.
        auto* frame = new LogFrameBtn(PegRect(0, 0, frameWidth - 1, kFrameHeight - 1), true,
                                      uint16_t(i + 1), kFrameStyle);
        frame->SetColor(0);
        frame->SetSelectedColor(0);
        frames[size_t(i)] = frame;
    }
}

// The frames not in the strip and the strip when it is out are ours.
LogViewerWnd::~LogViewerWnd() {
    // The strip must let go of the buttons before they are deleted. Clear has to leave them alive,
    // as LoadLogs also uses them again after it. A strip that still has a parent is left to that
    // parent.
    list->Clear();
    for (LogFrameBtn* frame : frames)
        delete frame;
    if (list->Parent() == nullptr)
        delete list;
    freeLogs();
}

LogFrameBtn* LogViewerWnd::Frame(int32_t number) const {
    return number >= 1 && number <= kMaxLogFrames ? frames[size_t(number - 1)] : nullptr;
}

PegHorzList* LogViewerWnd::Strip() const {
    return list;
}

// Reading the flag also clears it, so one shown frame is reported once, however many steps came
// before.
bool LogViewerWnd::TakeFrameShown() {
    const bool shown = frameShown;
    frameShown = false;
    return shown;
}

void LogViewerWnd::Relayout(const PegRect& rect) {
    screenRect = rect;
    Resize(viewerRect(rect));
    list->Resize(mReal);
}

int LogViewerWnd::Message(const PegMessage& message) {
    if (isFrameClick(message)) {
        ShowFrame(SignalId(message.type), false);
        return 0;
    }
    switch (message.type) {
    case kMsgShow:
        // The records are read before the base handles the message, and not again on later shows
        // until reload is set anew.
        if (reload) {
            LoadLogs();
            reload = false;
        }
        return PegThing::Message(message);
    case kMsgBoxResult:
        // The viewer's boxes only tell something: OK closes them.
        if (R8ModalMessageBox* box = GetMenuHost().MessageBox())
            box->Close();
        return 0;
    case kMsgLogNavigate:
        // Steps stop at both ends: at frame 1 there is no previous one, and at the strip's count
        // no next one. Such a message is still taken as handled.
        if (message.datum == kLogNavPrevious && currentFrame > 1)
            ShowFrame(currentFrame - 1, true);
        else if (message.datum == kLogNavNext && currentFrame < list->Count())
            ShowFrame(currentFrame + 1, true);
        return 0;
    default:
        return PegThing::Message(message);
    }
}

// Only the click of one of the frames in the strip shows a frame.
bool LogViewerWnd::isFrameClick(const PegMessage& message) const {
    if (!IsSignal(message.type) || SignalCode(message.type) != kSignalClicked)
        return false;
    const int32_t id = SignalId(message.type);
    // Another control may use the same id, so the sender must also be the very button. The range
    // check comes first and keeps the index valid.
    return id >= 1 && id <= logCount && message.source == frames[size_t(id - 1)];
}

void LogViewerWnd::Draw() {
    BeginDraw();
    PegThing::Draw();
    const int32_t textHeight = TextHeight(textFont());
    // The "no logs" text stands in the middle and the "collecting" text above it, so both can show
    // at once. With Height() 142 and a text height of 20, they start 61 and end 55 pixels below
    // the top.
    const int32_t firstTop = mReal.top + (mReal.Height() - textHeight) / 2;
    if (logCount < 1)
        drawCentredText(kSidNoLogs, firstTop + textHeight - 1);
    if (loading)
        drawCentredText(kSidCollecting, firstTop - kTextGap - 1);
    EndDraw();
}

void LogViewerWnd::drawCentredText(uint16_t sid, int32_t bottom) {
    const char16_t* text = LookupSidText(sid);
    if (text == nullptr)
        return;
    const PegFont* font = textFont();
    const int32_t x = mReal.left + (mReal.Width() - TextWidth(text, font)) / 2;
    const int32_t y = bottom - TextHeight(font) + 1;
    Screen()->DrawText(PegPoint{int16_t(x), int16_t(y)}, text, font, kYellow, 0, false);
}

void LogViewerWnd::ShowSensorOnlyNotice() {
    MenuHost& host = GetMenuHost();
    host.ShowMessageBox(kInspectionLogsSid, nullptr, kSidSensorOnly, kBoxOk, nullptr);
    host.Redraw();
}

// The records own their pixels and their inspections.
void LogViewerWnd::freeLogs() {
    for (std::unique_ptr<InspLogEntry>& log : logs)
        log.reset();
}

// Replaces all records and refills the strip. The drawing before the work lets the user see the
// "collecting" text while the files are read. Pictures are prepared in the current InspBuf, so its
// former content is lost; ShowFrame therefore prepares its record again.
void LogViewerWnd::LoadLogs() {
    MenuHost& host = GetMenuHost();
    host.SetLayoutState(kMenuPageState, 0);
    loading = true;
    Redraw();
    RedrawMainFrame();

    // The count goes to zero before the records are freed, so that no click or drawing in between
    // takes an old one for valid.
    logCount = 0;
    list->Clear();
    freeLogs();
    char16_t message[kInspLogMessageUnits] = {};
    const int32_t count = LoadInspLogEntries(logs.data(), kMaxLogFrames, message,
                                             kInspLogMessageUnits);
    showSkippedFiles(message);
    logCount = count;
    if (count < 1) {
        host.HideLogNavigation();
        // Once out, the strip has no parent, and the destructor has to delete it unless a later
        // load adds it again.
        Remove(list);
    } else {
        if (list->Parent() != this)
            Add(list);
        Relayout(screenRect);
        // makeFrame uses the entries unchecked, so the first `count` of them must be set and
        // `count` must not exceed kMaxLogFrames.
        for (int32_t i = 0; i < count; ++i)
            makeFrame(i);
    }
    // Cleared on both ends, so an empty folder does not keep saying it is
    // collecting.
    loading = false;
    Redraw();
    RedrawMainFrame();
}

void LogViewerWnd::showSkippedFiles(const char16_t* message) {
    if (message[0] != 0)
        GetMenuHost().ShowMessageText(LookupSidText(kSidErrorTitle), message, kBoxOk, nullptr);
}

// A record whose picture can't be prepared still gets its button, only without a thumbnail.
// Leaving it out would shift the strip's count against the record numbers.
void LogViewerWnd::makeFrame(int32_t index) {
    const InspLogEntry& log = *logs[size_t(index)];
    InspBuf& buffer = GetCurrentInspBuf();
    LogFrameBtn* frame = frames[size_t(index)];
    const VC::GrayImage* picture =
        buffer.PrepareFromCapture(log) == kInspOk ? framePicture(buffer) : nullptr;
    if (picture != nullptr)
        frame->SetImage(picture->row(0), picture->width, picture->height);
    else
        frame->SetImage(nullptr, 0, 0);
    frame->SetPassed(log.inspection.InspectionOutcome == kInspPass);
    list->Add(frame);
}

// The logged image as the sensor showed it: the imager window alone at full
// resolution or when it is the whole image, else the window in place on a
// white half-resolution picture.
const VC::GrayImage* LogViewerWnd::framePicture(const InspBuf& buffer) {
    // The level is used as an index just below, so one outside the pyramid gives no picture.
    if (!VC::isPyramidLevel(buffer.album.level))
        return nullptr;
    const VC::GrayImage& image = buffer.album.gray.levels[buffer.album.level];
    const VC::IntBox box = buffer.inspection.getFOV();
    if (buffer.inspection.Resolution == kFullResolution || GetMenuHost().IsFullImageBox(box))
        return &image;
    // workImage serves all frames in turn, so the last picture must be wiped first. The result is
    // valid only until the next call, which suffices as SetImage converts it at once.
    workImage.fill(kWhiteLevel);
    const VC::IntBox whole(0, 0, image.width - 1, image.height - 1);
    workImage.copyRegion(box, whole, image);
    return &workImage;
}

// Ignores a number outside the loaded records. `stepping` is false for a click, which enters the
// log view, and true for a move within it, where mode and layout state are set already.
void LogViewerWnd::ShowFrame(int32_t frame, bool stepping) {
    if (frame < 1 || frame > logCount || !logs[size_t(frame - 1)])
        return;
    MenuHost& host = GetMenuHost();
    currentFrame = frame;
    if (!stepping)
        host.SetLogViewMode(true);
    frameShown = true;
    InspBuf& buffer = GetCurrentInspBuf();
    // Must come before the status bar and the overlays, which read the buffer's inspection. The
    // bar shows that inspection's own frame number, while the navigation shows the place in the
    // strip.
    buffer.PrepareFromCapture(*logs[size_t(frame - 1)]);
    host.RequestStatPageRebuild();

    host.SetStatusBarString((u"Frame " + IntToText(buffer.inspection.InspFrameNumber)).c_str());
    host.SetStatusBarMode(kStatusBarIconAndText);

    host.BuildOverlayItems(&buffer.inspection);
    host.UpdateOverlaysFromResults();

    host.RemoveLogViewButtons();
    host.ShowLogNavigation(frame, list->Count());
    // The viewer makes way for the frame. On a further step it may be out already, hence the
    // check.
    if (Parent() != nullptr)
        Parent()->Remove(this);

    if (!stepping)
        host.SetLayoutState(kLogFrameState, 0);
    host.ShowActiveFrame(0);
    RedrawMainFrame();
}
