#pragma once

// The program's root window under the presentation manager and the owner of
// what the emulated sensor needs at run time: the home screen, the
// inspection buffers, the block heaps with their vision run contexts and
// the emulated camera. Its constructor is the start-up sequence, its timer
// the inspection cycle, its destructor saves the configuration.

#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/system/PlatformHooks.h"
#include "platform/peg/PegWindow.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/screen/Layout.h"
#include "vision/VisionRunContext.h"
#include "vision/base/BlockHeap.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class PegPresentationManager;
struct SelectedToolRef;

constexpr uint16_t kTriggerTimerId = 16388;
// To the frame: show the box of a save that failed (datum: the fault).
constexpr uint16_t kMsgSaveFailed = 16394;
constexpr int32_t kTickMs = 50;

constexpr int32_t kFirstHeapBytes = 3145728;
constexpr int32_t kFirstWorkHeapBytes = 9338880;
constexpr int32_t kSecondHeapBytes = 3145728;
constexpr int32_t kSecondWorkHeapBytes = 9437184;
constexpr int32_t kWorkHeapLarge = 2; // GetWorkHeap's kind for the second heap

// The largest bitmap the emulated camera reads.
constexpr int32_t kCameraImageWidth = 3200;
constexpr int32_t kCameraImageHeight = 2400;

// The trigger period in 50 ms ticks for the trigger settings; 0 when the
// mode runs no timer. A period of n ms is n / 50 ticks, at least 1.
int64_t TriggerPeriodTicks(int32_t mode, int32_t internalPeriodMs, int32_t sameCodeTimeoutMs);
// "PASS", "FAIL" or "ERROR" for an inspection's outcome.
const char* OutcomeText(int32_t outcome);
// Every pyramid of the album invalid.
void InvalidateAlbum(VC::Album& album);
// A logged frame comes from a file: it is placed only at a level the buffers
// have, with its field of view inside the sensor at that level and its image
// of exactly that size.
bool IsLogFrameUsable(const InspLogBuf& log);
// The largest zoom factor a logical screen of that size allows.
int32_t MaxZoomFactor(int32_t width, int32_t height);
// "Quelo <board> <line> Emulator" for the emulated model and the edition.
void MakeEmulatorTitle(char* out, int32_t capacity);

class MainFrame : public PegWindow {
public:
    MainFrame(int32_t left, int32_t top);
    ~MainFrame() override;

    int Message(const PegMessage& message) override;
    void Redraw();

    InspBuf* GetActiveInspBuf();
    VC::GrayImage* GetCurrentImage();
    void SetLogViewMode(bool enter);
    void RunNextInspection();
    bool LoadNextImage();
    void StartTriggerTimer();
    void StopTriggerTimer();
    void TriggerOnce();
    void runOneShot(bool teach);
    void runTeach(int32_t overlayIndex);
    void ProcessExtProdChanged();
    bool UseSharedInspBuf(bool force);
    void Resize(const PegRect& rect) override;
    BlockHeap* GetWorkHeap(int32_t kind);
    void ShowConfigStatus(const char* text) {}
    void SetEmulatorTitle();
    bool InitEmulatedModel();

    HomeScreenBase* GetHomeScreen() const { return homeScreen; }
    InspBuf* GetCurrentInspBuf() const { return currentBuffer; }
    InspBuf& GetRunBuffer() { return runBuffer; }
    bool IsConfigUsable() const { return configUsable; }
    bool HasConfigError() const { return configError; }
    // A save failed: the box that says why is shown after the input being
    // handled. The first save's failure is a configuration error.
    void ReportSaveFailure(ConfigSaveFault fault, bool firstSave);
    // The trigger period the timer was started with; 0 when none runs.
    int64_t TriggerPeriod() const { return triggerPeriod; }
    int32_t MaxZoom() const { return DisplayScale(); }

    bool teachDone = false;
    bool resultShown = false;
    // Set by setup screens that edit inspections: one-shot and teach runs
    // then do nothing.
    bool busy = false;
    // A teach of the selected tool found a pattern that region editing has
    // not ended yet.
    bool taughtPattern = false;
    // While runTeach runs: a second teach does nothing.
    bool teachBusy = false;
    // Set when an external product change selected another inspection.
    bool productChanged = false;

private:
    // The heaps stand ready before the context takes its work areas from them.
    struct HeapPair {
        HeapPair(int32_t firstBytes, int32_t secondBytes, int32_t flag);
        OwnedBlockHeap first;
        OwnedBlockHeap second;
        VC::VisionRunContext context;
    };

    void takeImageBuffers();
    void loadConfiguration();
    void makeImageFolder();
    void selectStartupInspection();
    void configureAlbums();
    void applyLanguage();
    void showStartupBox();
    void showSaveFailure(int32_t fault);
    void onResize();
    void showRunResults(InspBuf& buffer);
    void printCycle(int32_t frame);

    bool placeLogImage(InspLogBuf& log, const VC::IntBox& window);
    bool placeBitmap(const char16_t* path, const VC::IntBox& window, bool fullResolution);
    void setIndication(bool& flag, bool on);
    void applyOverlayShapes(Inspection& inspection);
    void teachSelectedTool(const SelectedToolRef& selected, int32_t overlayIndex);
    void teachSortPattern(Inspection& inspection, Insp::Tool& tool, int32_t overlayIndex);

    HomeScreenBase* homeScreen = nullptr;
    InspBuf* currentBuffer = nullptr;
    InspBuf* savedBuffer = nullptr;
    InspBuf runBuffer;
    bool configUsable = true;
    bool configError = false;
    DeviceLockState lockState;
    bool logViewSaved = false;
    std::unique_ptr<HeapPair> firstPair;
    std::unique_ptr<HeapPair> secondPair;
    int32_t startupResult = 0;
    int64_t triggerPeriod = 0;
    // The emulated camera's buffers, had once at start: the logged frame
    // and the bitmap read from the image folder.
    std::unique_ptr<InspLogBuf> cameraLog;
    std::unique_ptr<VC::GrayImage> cameraImage;
};

// While it lives, memory that cannot be had ends the program with the
// image-buffer message and exit code 1: the start-up takes every heap and
// image buffer the cycle writes into, and none may be missing.
class StartupAllocationGuard {
public:
    StartupAllocationGuard();
    ~StartupAllocationGuard();
    StartupAllocationGuard(const StartupAllocationGuard&) = delete;
    StartupAllocationGuard& operator=(const StartupAllocationGuard&) = delete;

private:
    std::new_handler previous;
};

// Sets the text language to English, creates the frame at (0, 0), adds it
// to the presentation manager and centres it there.
void CreateMainFrame(PegPresentationManager& presentation);
// Null until the constructor has returned.
MainFrame* GetMainFrame();
void SetHomeScreenFactory(HomeScreenFactory factory);
