#pragma once

// The last bytes the serial port received and sent, and its error state.
// The emulator opens no serial port, so the page always shows no data
// and no errors.

#include "shell/screens/BaseScrn.h"

#include <cstdint>

class AdvEditBox;
class DualTextButtonExt;
class PegTextBox;

constexpr uint16_t kPortStatusErrorsId = 5;
constexpr uint16_t kPortStatusClearId = 6;
constexpr uint16_t kPortStatusModeId = 7;

class PortStatusScrn : public BaseScrn {
public:
    PortStatusScrn();
    ~PortStatusScrn() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;
    void Relayout(const PegRect& rect);

    // Shows the data in hexadecimal and refreshes.
    void Open();
    void Refresh();
    // The screens Back and the error page button show; the home screen
    // sets them.
    void SetScreens(PegThing* settings, PegThing* errors);

    bool ShowsHex() const { return mHex; }
    DualTextButtonExt* ModeButton() const { return mMode; }
    DualTextButtonExt* ErrorsButton() const { return mErrorsButton; }
    AdvEditBox* ReceivedData() const { return mReceivedData; }
    AdvEditBox* SentData() const { return mSentData; }
    PegTextBox* ReceivedLabel() const { return mReceivedLabel; }
    PegTextBox* SentLabel() const { return mSentLabel; }
    PegTextBox* StatusLine() const { return mStatusLine; }
    PegTextBox* Warning() const { return mWarning; }

private:
    void layout();

    bool mHex = true;
    int32_t mReceivedCount = -1;
    int32_t mSentCount = -1;
    bool mFirstRefresh = true;

    DualTextButtonExt* mErrorsButton;
    DualTextButtonExt* mClear;
    DualTextButtonExt* mMode;
    PegTextBox* mReceivedLabel;
    AdvEditBox* mReceivedData;
    PegTextBox* mSentLabel;
    AdvEditBox* mSentData;
    PegTextBox* mStatusLine;
    PegTextBox* mWarning;
    PegThing* mSettings = nullptr;
    PegThing* mErrors = nullptr;
};
