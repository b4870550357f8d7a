#pragma once

// Checksum verification and the relaxed quiet zone of the linear
// symbologies; the quiet zone setting is shared with Pharmacode. The title
// is the opener's. Closing after a change saves CONFIG.CFG at once.

#include "gui/setup/BarcodeParamsScrn.h"

constexpr uint16_t kLinearChecksumListId = 2006;
constexpr uint16_t kLinearRelaxedListId = 2007;
constexpr uint16_t kLinearDefaultTitleSid = 1468; // "Settings"

class LinearParamsScrn : public BarcodeParamsScrn {
public:
    enum Row { kChecksumRow, kRelaxedRow };

    LinearParamsScrn();
    ~LinearParamsScrn() override;

    // The opener's title, shown from the next LoadSettings on.
    void SetTitleSid(uint16_t sid) { setTitleSid(sid); }
    void LoadSettings();
    PegTextBox* Note() const { return mNote; }

private:
    void layoutBody() override;
    void onHome() override;

    PegTextBox* mNote;
};
