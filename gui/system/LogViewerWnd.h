#pragma once

// The inspection log viewer: a strip of film with one frame a log of the
// "InspLog" folder (up to 100). Touching a frame shows that logged image on
// the home screen with its overlays and results; the navigation bar steps
// to the previous and next frame, Back returns to the strip.

#include "datastore/files/InspLogFile.h"
#include "platform/peg/PegThing.h"
#include "vision/images/Image.h"

#include <array>
#include <cstdint>
#include <memory>

class LogFrameBtn;
class PegHorzList;

constexpr int32_t kMaxLogFrames = 100;

class LogViewerWnd : public PegThing {
public:
    // The home screen's rectangle (the logical screen).
    explicit LogViewerWnd(const PegRect& rect);
    ~LogViewerWnd() override;

    void Draw() override;
    void Relayout(const PegRect& rect);
    void ShowSensorOnlyNotice();

    // Reads the "InspLog" folder again and makes the frames.
    void LoadLogs();
    // A frame number of 1 to the number of frames in the strip; the first
    // one chosen from the strip enters the log view, steps stay in it.
    void ShowFrame(int32_t frame, bool stepping);

    // The next show message loads the logs again.
    void RequestReload() { reload = true; }
    bool FrameShown() const { return frameShown; }
    // The frame-shown flag, cleared.
    bool TakeFrameShown();
    int32_t LogCount() const { return logCount; }
    int32_t CurrentFrame() const { return currentFrame; }
    LogFrameBtn* Frame(int32_t number) const;
    PegHorzList* Strip() const;

private:
    int Message(const PegMessage& message) override;
    bool isFrameClick(const PegMessage& message) const;
    void freeLogs();
    void showSkippedFiles(const char16_t* message);
    void makeFrame(int32_t index);
    const VC::GrayImage* framePicture(const InspBuf& buffer);
    void drawCentredText(uint16_t sid, int32_t bottom);

    PegRect screenRect;
    bool reload = true;
    bool frameShown = false;
    bool loading = false;
    int32_t currentFrame = 0;
    int32_t logCount = 0;
    std::array<LogFrameBtn*, kMaxLogFrames> frames{};
    PegHorzList* list;
    std::array<std::unique_ptr<InspLogEntry>, kMaxLogFrames> logs;
    // The half-resolution picture of a log whose imager window is cropped:
    // white outside the window.
    VC::GrayImage workImage;
};
