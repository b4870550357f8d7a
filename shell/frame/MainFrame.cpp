/*
 * Runs the emulator's inspection cycle and decides which buffer the screen shows. The constructor
 * loads the configuration, picks the start-up inspection, prepares the image albums, builds the
 * home screen through the factory and starts the trigger timer. Each timer message then leads to
 * RunNextInspection, which loads an image, copies the configured inspection into runBuffer, runs
 * it, hands the statistics back and shows the result. currentBuffer points at runBuffer for live
 * results and at the shared buffer from ::GetCurrentInspBuf for the log view and for work on a
 * copy. SetHomeScreenFactory has to be called before CreateMainFrame.
 */
#include "shell/frame/MainFrame.h"

#include "datastore/files/ConfigFile.h"
#include "datastore/files/ImageFolder.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"
#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "shell/window/ProcessExit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Stays null until the MainFrame constructor has returned. onSaveFailed relies on this to tell a
// failure during start-up from a later one.
MainFrame* gMainFrame = nullptr;
HomeScreenFactory gHomeScreenFactory = nullptr;

constexpr int32_t kStartWidth = 400;
constexpr int32_t kStartHeight = 300;
constexpr int32_t kTitleBytes = 100; // 99 characters and the terminator
constexpr int32_t kMaxZoom = 3;

constexpr uint16_t kSidError = 642;
constexpr uint16_t kSidNotCompatible = 624;
constexpr uint16_t kSidCorrupted = 623;
constexpr uint16_t kSidWarning = 1702;
constexpr uint16_t kSidLegacyConversion = 154;
constexpr uint16_t kSidNotSaved = 1708;
constexpr uint16_t kSidSavesBlocked = 1714;

// The reason line of a save that failed, by fault.
uint16_t faultSid(ConfigSaveFault fault) {
    switch (fault) {
    case kConfigSaveDiskFull:
        return 1709;
    case kConfigSaveReadOnly:
        return 1710;
    case kConfigSaveNoPermission:
        return 1711;
    case kConfigSaveFileInTheWay:
        return 1712;
    // Takes every fault without a case of its own, so a new enumerator still gets a reason line.
    default:
        return 1713;
    }
}

// A save that failed while the frame was being made: the start-up box says
// it.
ConfigSaveFault gStartupSaveFault = kConfigSaveOk;

// While GetMainFrame still gives null there is no box to show, so the fault is parked for
// showStartupBox. A second failure in that time replaces the first.
void onSaveFailed(ConfigSaveFault fault, bool firstSave) {
    if (MainFrame* frame = GetMainFrame())
        frame->ReportSaveFailure(fault, firstSave);
    else
        gStartupSaveFault = fault;
}

// Turns a missing text into an empty one, because building or appending to a std::u16string from a
// null pointer is undefined.
std::u16string sidText(uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    return text != nullptr ? text : u"";
}

// TriggerPeriodTicks asks this first, so a mode listed here gets period 0 and StartTriggerTimer
// leaves the timer off.
bool runsNoTimer(int32_t mode) {
    return mode == 0 || mode == 16 || mode == 32 || mode == 256 || mode == 512;
}

// The division drops the remainder, and the lower bound of 1 keeps a short, zero or negative time
// from becoming 0, which would mean no timer.
int64_t msToTicks(int32_t ms) {
    return std::max<int64_t>(1, static_cast<int64_t>(ms) / kTickMs);
}

// Also serves as the new-handler during start-up. A handler that returned would make operator new
// try again, so this one has to end the process.
[[noreturn]] void startupExitOnAllocation() {
    std::printf("GUI::MainFrame:: Image Buffer Allocation Failed\n");
    EndProcessNow(1);
}

std::u16string withFolderPath(std::u16string text) {
    text += u"\n\n[File Path]:\n";
    text += Utf8ToUtf16(HostCurrentFolder().c_str());
    return text;
}

// The program goes on after the answer: with what it could use of the
// configuration (the defaults, when nothing), or the converted one after Yes.
void closeStartupBox(const PegMessage&) {
    MainFrame* frame = GetMainFrame();
    if (frame == nullptr || frame->GetHomeScreen() == nullptr)
        return;
    if (R8ModalMessageBox* box = frame->GetHomeScreen()->messageBox)
        box->Close();
    frame->Redraw();
}

// No ends the process through EndProcessNow, so ~MainFrame does not run and its
// WriteSystemConfigFile call does not store the converted configuration.
void onLegacyAnswer(const PegMessage& result) {
    if (result.datum == kResultNo)
        EndProcessNow(0);
    closeStartupBox(result);
}

} // namespace

void InvalidateAlbum(VC::Album& album) {
    album.gray.invalidateLevels();
    album.rgb.invalidateLevels();
    album.bayer.invalidateLevels();
    album.gradient.invalidateLevels();
}

const char* OutcomeText(int32_t outcome) {
    return outcome == kInspPass ? "PASS" : outcome == kInspFail ? "FAIL" : "ERROR";
}

// Gives 0 when the mode needs no timer and at least 1 otherwise. Modes 1 and 48 take their period
// from the settings, mode 2 always has 8 ticks, and a mode not named here falls through to 16.
int64_t TriggerPeriodTicks(int32_t mode, int32_t internalPeriodMs, int32_t sameCodeTimeoutMs) {
    if (runsNoTimer(mode))
        return 0;
    if (mode == 1)
        return msToTicks(internalPeriodMs);
    if (mode == 2)
        return 8;
    if (mode == 48)
        return msToTicks(sameCodeTimeoutMs);
    return 16;
}

// Both divisions round down and the tighter side decides: 1000 by 480 gives min(3, 2) = 2, and the
// start size of 400 by 300 gives 1. A screen narrower than 320 or lower than 240 gives 0.
int32_t MaxZoomFactor(int32_t width, int32_t height) {
    return std::min(width / 320, height / 240);
}

// The board and line parts bring their own trailing space, so an empty line part leaves no double
// gap in the title. snprintf cuts a title that is too long and still terminates it, provided
// capacity is above 0.
void MakeEmulatorTitle(char* out, int32_t capacity) {
    const uint32_t generation = GetDeviceModelInfo().GetGeneration();
    const char* board = generation == 2   ? "Maxo "
                        : generation == 3 ? "Next Wave "
                                          : "<Unknown board> ";
    const char* line = "";
    if (GetEdition() == Edition::Tolv)
        line = IsTolvEdition() ? "Tolv Wave2 " : "";
    else if (IsMarqProductLine())
        line = "Marq Wave2 ";
    std::snprintf(out, static_cast<size_t>(capacity), "Quelo %s%sEmulator", board, line);
}

// The context keeps the addresses of both heaps, so first and second must be declared before it,
// and a pair must stay where it was built. The frame therefore holds its pairs by unique_ptr.
MainFrame::HeapPair::HeapPair(int32_t firstBytes, int32_t secondBytes, int32_t flag)
    : first(static_cast<uint32_t>(firstBytes)), second(static_cast<uint32_t>(secondBytes)),
      context(&first.heap, &second.heap, flag) {}

// PegRect's corners are inclusive, hence the - 1: at left 0 the right edge is 399 for a width of
// 400.
MainFrame::MainFrame(int32_t left, int32_t top)
    : PegWindow(PegRect(left, top, left + kStartWidth - 1, top + kStartHeight - 1)) {
    busy = false;
    resultShown = true;
    SetLogicalScreenSize(kStartWidth, kStartHeight);
    UpdateScreenRect();
    SetDisplayScale(1);
    SetDeviceLockState(&lockState);

    firstPair = std::make_unique<HeapPair>(kFirstHeapBytes, kFirstWorkHeapBytes, 1);
    takeImageBuffers();
    // Has to precede loadConfiguration, which may write the first configuration file: the old
    // fault is cleared and the hook set so that a failure there reaches showStartupBox.
    gStartupSaveFault = kConfigSaveOk;
    SetConfigSaveFailedHook(onSaveFailed);
    loadConfiguration();
    SetEmulatorTitle();
    makeImageFolder();
    selectStartupInspection();

    currentBuffer = &runBuffer;
    runBuffer.counters[kFrameCounter] = 0;
    configureAlbums();
    applyLanguage();

    if (gHomeScreenFactory != nullptr) {
        homeScreen = gHomeScreenFactory(left, top);
        Add(homeScreen);
    }
    // RunNextInspection uses this pair's context without a null check, so it must exist before any
    // trigger can run.
    secondPair = std::make_unique<HeapPair>(kSecondHeapBytes, kSecondWorkHeapBytes, 0);
    GetInspectionList().CopyInspection(runBuffer.inspection, nullptr);
    StartTriggerTimer();

    ::GetCurrentInspBuf().inspection.statisticsEnabled = 0;
    lockState.locked = false;
    savedBuffer = nullptr;
    logViewSaved = false;
    teachDone = false;
    // Comes last because it needs the home screen's message box as well as the load result and any
    // save fault gathered above.
    showStartupBox();
}

// The timer goes first so that no further run is triggered. The home screen is taken out of the
// window's children before it is deleted, so the base class does not meet it again.
MainFrame::~MainFrame() {
    KillTimer(kTriggerTimerId);
    if (homeScreen != nullptr)
        delete Remove(homeScreen);
    homeScreen = nullptr;
    // No box can show any more: a failure is only printed.
    SetConfigSaveFailedHook(nullptr);
    WriteSystemConfigFile(false);
    SetDeviceLockState(nullptr);
    if (gMainFrame == this)
        gMainFrame = nullptr;
}

// Every image buffer the cycle writes into is had here or the program stops:
// the cycle never meets a level without pixels.
void MainFrame::takeImageBuffers() {
    // With nothrow a failure can show up as null and lead to the exit message instead of an
    // exception. The pixels are tested apart from the objects, since an object can exist without
    // them.
    cameraLog.reset(new (std::nothrow) InspLogBuf);
    cameraImage.reset(new (std::nothrow) VC::GrayImage(kCameraImageWidth, kCameraImageHeight));
    if (cameraLog == nullptr || cameraLog->image.pixels == nullptr || cameraImage == nullptr ||
        cameraImage->pixels == nullptr)
        startupExitOnAllocation();
}

// Sorts the load result into two flags: configError for a file that is unreadable or damaged, or a
// first start that failed, and configUsable = false for a file refused without being damaged. A
// converted file changes neither flag.
void MainFrame::loadConfiguration() {
    startupResult = LoadSystemConfigAtStart();
    // A damaged file is one that could not be read, not one of another kind.
    if (startupResult == kConfigUnreadable ||
        (startupResult == kConfigRefused && SystemConfigDamaged()))
        configError = true;
    else if (startupResult == kConfigRefused)
        configUsable = false;
    else if (startupResult == kConfigMissing && !InitEmulatedModel())
        configError = true;
}

void MainFrame::makeImageFolder() {
    const std::string folder = HostCurrentFolder() + kPathSeparator + "InspLog";
    PathUnits(folder, GetImageFolderPath(), kImageFolderPathUnits);
    PathUnits(folder, GetInspLogFolderName(), kImageFolderPathUnits);
    PlatformMkdir(folder.c_str());
}

// An empty list is filled with defaults first, so there is something to select. Slot 1 stands in
// when the setting can't be read, and the first slot of the list when the selection returns 2.
void MainFrame::selectStartupInspection() {
    InspectionList& list = GetInspectionList();
    if (list.Count() == 0)
        list.CreateDefaults();
    list.RenumberSlots();
    int32_t slot = 1;
    if (DevSettingsGetStartupInspection(slot) != 0)
        slot = 1;
    if (list.SelectRunningBySlot(slot) == 2)
        list.SelectRunningBySlot(list.FirstSlot());
}

// Checks levels 0 to kPyramidLevelLimit inclusive in both buffers, so later code can use a level's
// pixels without testing them. Gradient levels are required only when IsMarqProductLine() is
// false.
void MainFrame::configureAlbums() {
    InspBuf* const buffers[] = {&::GetCurrentInspBuf(), &runBuffer};
    for (InspBuf* buffer : buffers) {
        for (int32_t n = 0; n <= kPyramidLevelLimit; ++n)
            if (buffer->album.gray.levels[n].pixels == nullptr ||
                (!IsMarqProductLine() && buffer->album.gradient.levels[n].pixels == nullptr))
                startupExitOnAllocation();
        buffer->album.configure(0, VC::IntBox(0, 0, VC::kSensorWidth - 1, VC::kSensorHeight - 1));
        InvalidateAlbum(buffer->album);
    }
    runBuffer.counters[kFrameCounter] = 0;
}

// The command line must be exactly "DL" to force language 0, which is then stored too. Otherwise
// the stored index is used, and one outside 0 .. kLanguageCount - 1 falls back to 0.
void MainFrame::applyLanguage() {
    const char* commandLine = ShellCommandLine();
    if (commandLine != nullptr && std::strcmp(commandLine, "DL") == 0) {
        SetUiLanguage(0);
        DevSettingsSetLanguageIndex(0, 0, 0);
        return;
    }
    int32_t language = 0;
    DevSettingsGetLanguageIndex(language);
    SetUiLanguage(language >= 0 && language < kLanguageCount ? language : 0);
}

// Shows at most one box: the first case that fits wins, so the order of the tests matters.
void MainFrame::showStartupBox() {
    if (homeScreen == nullptr || homeScreen->messageBox == nullptr)
        return;
    R8ModalMessageBox& box = *homeScreen->messageBox;
    const char16_t* error = LookupSidText(kSidError);
    // A file that must stay where it is until the user moves it.
    const std::u16string blocked =
        SystemConfigSavesBlocked() ? u" " + sidText(kSidSavesBlocked) : std::u16string();
    // Must be tested before configError, which loadConfiguration also sets when the first save
    // fails. Otherwise the user would read that the file is corrupted instead of why it could not
    // be saved.
    if (startupResult == kConfigMissing && gStartupSaveFault != kConfigSaveOk) {
        showSaveFailure(gStartupSaveFault);
    } else if (startupResult == kConfigRefused && !SystemConfigDamaged()) {
        box.ShowTextWithCallback(error, withFolderPath(sidText(kSidNotCompatible) + blocked).c_str(),
                                 nullptr, this, closeStartupBox, kBoxOk);
    } else if (configError || (GetEdition() == Edition::Marq && !IsMarqProductLine())) {
        box.ShowTextWithCallback(error, withFolderPath(sidText(kSidCorrupted) + blocked).c_str(),
                                 nullptr, this, closeStartupBox, kBoxOk);
    } else if (startupResult == kConfigConverted) {
        box.ShowTextWithCallback(LookupSidText(kSidWarning), LookupSidText(kSidLegacyConversion),
                                 nullptr, this, onLegacyAnswer, kBoxYesNo);
    }
}

// The fault travels as the datum of kMsgSaveFailed and comes back through Message to
// showSaveFailure. Without a queue the box is shown at once.
void MainFrame::ReportSaveFailure(ConfigSaveFault fault, bool firstSave) {
    if (firstSave)
        configError = true;
    // Shown once the input that saved is handled, above whatever screen it
    // opened.
    if (PegMessageQueue* queue = MessageQueue())
        queue->Push(PegMessage(kMsgSaveFailed, fault, this));
    else
        showSaveFailure(fault);
}

void MainFrame::showSaveFailure(int32_t fault) {
    if (homeScreen == nullptr || homeScreen->messageBox == nullptr)
        return;
    const std::u16string text = sidText(kSidNotSaved) + u"\n\n" +
                                sidText(faultSid(ConfigSaveFault(fault)));
    homeScreen->messageBox->ShowTextWithCallback(LookupSidText(kSidError),
                                                 withFolderPath(text).c_str(), nullptr, this,
                                                 closeStartupBox, kBoxOk);
}

void MainFrame::SetEmulatorTitle() {
    char title[kTitleBytes] = {};
    MakeEmulatorTitle(title, kTitleBytes);
    if (Host* host = ShellHost())
        host->SetTitle(title);
}

// The model has to be set before the file is written, since the file records the configuration in
// force. False from either step makes loadConfiguration set configError.
bool MainFrame::InitEmulatedModel() {
    if (!SetFirstStartModel())
        return false;
    return WriteSystemConfigFile(true);
}

int MainFrame::Message(const PegMessage& message) {
    switch (message.type) {
    case kMsgResize:
        onResize();
        return 0;
    case kMsgTimer:
        // In the log view the tick is dropped but the timer keeps running, so live runs resume by
        // themselves once logView is false.
        if (message.datum == kTriggerTimerId && (homeScreen == nullptr || !homeScreen->logView))
            RunNextInspection();
        return 0;
    // Handled here so that the exit message does not reach PegWindow::Message.
    case kMsgExit:
        return 0;
    case kMsgSaveFailed:
        showSaveFailure(message.datum);
        return 0;
    case kMsgBoxResult:
        // The box has called its callback already when it sent the result.
        return 0;
    case kMsgShow: {
        // The home screen was added before the frame was shown: showing the
        // frame shows it.
        const int result = PegWindow::Message(message);
        if (homeScreen != nullptr && homeScreen->Parent() == this)
            homeScreen->Message(PegMessage(kMsgShow, 0, homeScreen));
        return result;
    }
    default:
        return PegWindow::Message(message);
    }
}

// The sizes and the layout are settled before the image is rendered, because rendering depends on
// them. A 1280 by 960 screen gives factor 4, which a full-resolution image cuts to kMaxZoom, 3.
void MainFrame::onResize() {
    const PegRect screen = Presentation() != nullptr ? Presentation()->Rect() : Rect();
    SetLogicalScreenSize(screen.Width(), screen.Height());
    UpdateScreenRect();
    Resize(PegRect(0, 0, screen.Width() - 1, screen.Height() - 1));
    if (homeScreen == nullptr)
        return;
    ImageAnnotationBase& view = homeScreen->ImageView();
    const bool full = view.IsFullResolution();
    const int32_t factor = MaxZoomFactor(screen.Width(), screen.Height());
    SetDisplayScale(full ? std::min(factor, kMaxZoom) : factor);
    // The label changes only together with the zoom.
    if (full && view.GetZoom() < 2 && DisplayScale() >= 2) {
        // Only ever raises the zoom: a full-resolution image at 0 or 1 goes to 2 when the display
        // scale allows it, and a smaller screen does not lower it here.
        view.SetZoom(2);
        homeScreen->SetZoomLabel(2);
    }
    view.RenderImage(0, 0);
}

// Overridden so that any resize of the frame also lays out the home screen again, not just one
// that comes through onResize.
void MainFrame::Resize(const PegRect& rect) {
    PegWindow::Resize(rect);
    if (homeScreen != nullptr)
        homeScreen->RelayoutScreens(rect);
}

void MainFrame::Redraw() {
    if (Screen() == nullptr)
        return;
    // Shown, the toolkit's redraw also paints what stands above the frame
    // (an open drop-down list, a box) over the new drawing.
    if (IsVisible()) {
        PegWindow::Redraw();
        return;
    }
    Invalidate(Rect());
    BeginDraw();
    Draw();
    EndDraw();
}

// The home screen's logView flag outranks currentBuffer, so the two can differ while the log view
// is being entered or left.
InspBuf* MainFrame::GetActiveInspBuf() {
    if (homeScreen != nullptr && homeScreen->logView)
        return &::GetCurrentInspBuf();
    return currentBuffer;
}

// The pointer leads into the current buffer's album and is not the caller's to free. Null means no
// buffer or a level outside the pyramid.
VC::GrayImage* MainFrame::GetCurrentImage() {
    if (currentBuffer == nullptr || !VC::isPyramidLevel(currentBuffer->album.level))
        return nullptr;
    return &currentBuffer->album.gray.levels[currentBuffer->album.level];
}

// The old timer is stopped before the mode is read, so a change to a mode without a timer leaves
// none running. Call it again after a trigger setting changes.
void MainFrame::StartTriggerTimer() {
    KillTimer(kTriggerTimerId);
    int32_t mode = 0, period = 0, timeout = 0;
    DevSettingsGetTriggerMode(mode);
    DevSettingsGetInternalTriggerPeriod(period);
    DevSettingsGetSameCodeTimeout(timeout);
    triggerPeriod = TriggerPeriodTicks(mode, period, timeout);
    if (triggerPeriod == 0)
        return;
    const uint32_t ticks = static_cast<uint32_t>(std::min<int64_t>(triggerPeriod, UINT32_MAX));
    SetTimer(kTriggerTimerId, ticks, ticks);
}

void MainFrame::StopTriggerTimer() {
    KillTimer(kTriggerTimerId);
    triggerPeriod = 0;
}

void MainFrame::TriggerOnce() {
    if (homeScreen == nullptr || !homeScreen->logView)
        RunNextInspection();
}

// Without an image it returns early and the last result stays on screen. A failed copy also stops
// the cycle before the frame counter moves.
void MainFrame::RunNextInspection() {
    if (!LoadNextImage())
        return;
    busy = false;
    // The inspection is copied anew for each cycle, so changes to the configured one take effect
    // with the next image.
    if (GetInspectionList().CopyInspection(runBuffer.inspection, nullptr) != 0) {
        std::printf("Error - failed to copy the inspection from the config\n");
        return;
    }
    if (homeScreen != nullptr)
        homeScreen->OverlayCtrl().waitingForTrigger = false;
    runBuffer.inspection.run(runBuffer.album, secondPair->context, nullptr, -1.0f);
    const int32_t frame = ++runBuffer.counters[kFrameCounter];
    runBuffer.inspection.setFrameNumber(frame);
    // Without this step the statistics of the run would be lost, as the next cycle's copy
    // overwrites runBuffer.inspection.
    GetInspectionList().CopyStatisticsToRunning(&runBuffer.inspection);
    printCycle(frame);

    BeginDraw();
    resultShown = false;
    teachDone = false;
    // Set before showRunResults, which shows whatever GetActiveInspBuf returns and not simply the
    // buffer it is given.
    currentBuffer = &runBuffer;
    showRunResults(runBuffer);
    Redraw();
    EndDraw();
}

void MainFrame::printCycle(int32_t frame) {
    char16_t name[kImageFolderPathUnits] = {};
    GetImageFolderList().Current(name, kImageFolderPathUnits);
    const Inspection& inspection = runBuffer.inspection;
    std::printf("frame %d: %s %s (error %d) %.1f ms\n", frame, PathBytes(name).c_str(),
                OutcomeText(inspection.InspectionOutcome), inspection.InspectionError,
                inspection.getTotalInspectionTime());
    std::fflush(stdout);
}

void MainFrame::showRunResults(InspBuf& buffer) {
    if (homeScreen == nullptr)
        return;
    homeScreen->ImageView().markFlag = false;
    homeScreen->UpdateOverlaysFromResults(buffer);
    homeScreen->ImageView().ShowFrame(GetActiveInspBuf(), false, false);
}

// Leaving always goes back to runBuffer. The home screen's logView must be false by then, or
// showRunResults would still pass the shared buffer to ShowFrame.
void MainFrame::SetLogViewMode(bool enter) {
    InspBuf& shared = ::GetCurrentInspBuf();
    if (enter) {
        savedBuffer = currentBuffer;
        logViewSaved = true;
        currentBuffer = &shared;
        return;
    }
    currentBuffer = &runBuffer;
    if (!logViewSaved)
        // A programming error; the live view is back, so the program goes on.
        std::printf("SetLogViewMode: Software Error: the log view was left without a saved "
                    "buffer\n");
    showRunResults(runBuffer);
    logViewSaved = false;
}

// Clones the shown buffer into the shared one and makes that current, so work on it leaves
// runBuffer alone. If the clone fails, currentBuffer keeps its old value and the caller gets
// false.
bool MainFrame::UseSharedInspBuf(bool force) {
    if (currentBuffer == nullptr)
        return false;
    InspBuf& shared = ::GetCurrentInspBuf();
    // Forced onto the shared buffer itself, the copy would change nothing.
    if (currentBuffer != &shared && shared.CloneFrom(*currentBuffer, kCopyEverything) != kInspOk)
        return false;
    currentBuffer = &shared;
    return true;
}

BlockHeap* MainFrame::GetWorkHeap(int32_t kind) {
    return kind == kWorkHeapLarge ? &firstPair->second.heap : &firstPair->first.heap;
}

// Unlike UseSharedInspBuf, it takes only the album from the current buffer and the inspection from
// the list. Errors are printed, but the switch to the shared buffer happens regardless.
void MainFrame::ProcessExtProdChanged() {
    InspBuf& shared = ::GetCurrentInspBuf();
    if (currentBuffer != nullptr && currentBuffer != &shared) {
        const int copied = shared.album.copyFrom(currentBuffer->album);
        if (copied != VC::kPyramidOk)
            std::printf("GUI ProcessExtProdChanged() - Error %d while cloning album within an "
                        "InspBuf\n",
                        copied);
    }
    if (GetInspectionList().CopyInspection(shared.inspection, nullptr) != 0)
        std::printf("GUI ProcessExtProdChanged() Error - failed to copy the inspection from the "
                    "config\n");
    currentBuffer = &shared;
}

// Keeps the handler it replaces, and the destructor puts that one back on any way out of the
// scope.
StartupAllocationGuard::StartupAllocationGuard()
    : previous(std::set_new_handler(startupExitOnAllocation)) {}

StartupAllocationGuard::~StartupAllocationGuard() {
    std::set_new_handler(previous);
}

void CreateMainFrame(PegPresentationManager& presentation) {
    SetUiLanguage(0);
    gMainFrame = nullptr;
    MainFrame* frame = nullptr;
    {
        // The inner block limits the exit-on-failure handler to the building of the frame;
        // allocations after it behave as before.
        const StartupAllocationGuard guard;
        frame = new MainFrame(0, 0);
    }
    gMainFrame = frame;
    presentation.Add(frame);
    presentation.Center(frame);
}

MainFrame* GetMainFrame() {
    return gMainFrame;
}

void SetHomeScreenFactory(HomeScreenFactory factory) {
    gHomeScreenFactory = factory;
}
