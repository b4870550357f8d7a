#pragma once

// A panel that steps a value from 1 to 7 with two buttons (down, id 4; up,
// id 3) and shows it in a progress bar, with a message line between the
// buttons; each step calls the callback when one is set.

#include "platform/peg/PegThing.h"

#include <cstdint>

class PegBitmapButton;
class PegProgressBar;
class PegPrompt;
class PegTextButton;

constexpr int32_t kProgressMinimum = 1;
constexpr int32_t kProgressMaximum = 7;
constexpr int32_t kProgressStart = 3;
constexpr uint16_t kProgressUpId = 3;
constexpr uint16_t kProgressDownId = 4;

class ProgressBarWnd : public PegThing {
public:
    using Callback = void (*)(int32_t value);

    ProgressBarWnd();
    ~ProgressBarWnd() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    void CreateControls();
    int32_t Value() const;
    void SetCallback(Callback callback) { mCallback = callback; }
    PegPrompt* MessageLine() const { return mMessage; }

private:
    void step(int32_t by);

    PegProgressBar* mBar = nullptr;
    PegBitmapButton* mDown = nullptr;
    PegBitmapButton* mUp = nullptr;
    PegPrompt* mMessage = nullptr;
    PegTextButton* mDisable = nullptr; // made, never shown
    Callback mCallback = nullptr;
};
