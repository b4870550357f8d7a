#pragma once

// One frame of the log viewer's strip of film: film holes along the top
// and bottom, a green (passed) or red (failed) frame line, the logged
// image's thumbnail and the frame number. The button's id is the number.

#include "platform/peg/PegButton.h"
#include "platform/peg/PegScaledBitmap.h"

#include <cstdint>

class LogFrameBtn : public PegButton {
public:
    // Without a picture until SetImage.
    LogFrameBtn(const PegRect& rect, bool passed, uint16_t id, uint16_t style);

    // The thumbnail made from the grey pixels (the caller's, read only here).
    void SetImage(const uint8_t* grey, int32_t width, int32_t height);
    void SetPassed(bool passed) { mPassed = passed; }
    void Draw() override;

    const PegBitmap* Thumbnail() const { return mThumbnail.Get(); }
    // The frame line's rectangle, which the thumbnail is centred in.
    PegRect PictureRect() const;

private:
    struct Geometry {
        int32_t holePitch = 0;
        int32_t holeSideMargin = 0;
        int32_t holeWidth = 0;
        int32_t borderHeight = 0;
        int32_t holeTopMargin = 0;
        int32_t holeHeight = 0;
    };

    void computeGeometry();
    void makeThumbnail(const uint8_t* grey, int32_t width, int32_t height);
    void drawHoles();
    void drawNumber();

    bool mPassed;
    Geometry mGeometry;
    int32_t mThumbWidth = 0;
    int32_t mThumbHeight = 0;
    PegScaledBitmap mThumbnail;
};
