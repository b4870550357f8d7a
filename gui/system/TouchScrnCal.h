#pragma once

// The four-point touch-screen calibration: a red dot in each corner in turn
// for the user to tap. The emulator has no touch driver, so it records no
// samples and computes nothing; it only steps through the points.

#include "platform/peg/PegWindow.h"

#include <array>
#include <cstdint>

class DualTextButton;
class PegIcon;
class PegTextBox;
class PegTextButton;

// What the touch driver sends for a point taken; it steps as a tap does.
constexpr uint16_t kMsgCalibrationPoint = 16401;
constexpr int32_t kCalibrationPoints = 4;

// True between Start and the last point.
bool IsTouchCalibrating();

class TouchScrnCal : public PegWindow {
public:
    TouchScrnCal();
    ~TouchScrnCal() override;

    int Message(const PegMessage& message) override;

    void Begin();

    int32_t Step() const { return step; }
    PegTextBox* Instructions() const { return instructions; }
    DualTextButton* StartButton() const { return startButton; }
    DualTextButton* CancelButton() const { return cancelButton; }
    DualTextButton* DoneButton() const { return doneButton; }
    PegTextButton* Target() const { return target; }
    PegIcon* Marker() const { return marker; }

private:
    struct Point {
        PegRect target;
        PegRect marker;
    };

    void computePoints();
    void showStep(int32_t point);
    void onStart();
    void nextStep();
    void finish();

    int32_t step = 0;
    std::array<Point, kCalibrationPoints> points;
    PegTextBox* instructions;
    DualTextButton* startButton;
    DualTextButton* cancelButton;
    DualTextButton* doneButton;
    PegTextButton* target;
    PegIcon* marker;
};
