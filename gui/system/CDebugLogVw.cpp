/*
 * Builds a menu pane holding a white-on-black notice and a wide save button below it. Everything
 * is placed once, in the constructor, from the pane's rectangles at that moment.
 */
#include "gui/system/CDebugLogVw.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"

namespace {

constexpr uint16_t kNoticeId = 2;
constexpr uint16_t kSaveId = 1;
constexpr uint16_t kDebugLogSid = 535;
constexpr uint16_t kNoticeSid = 536;
constexpr uint16_t kSaveSid = 1400;
constexpr uint16_t kNoticeStyle = 0x2541;

constexpr int32_t kNoticeInsetX = 25;
constexpr int32_t kNoticeInsetY = 55;
constexpr int32_t kSaveAboveBottom = 40;
constexpr int32_t kSaveHeight = 30;
constexpr int32_t kSaveInsetLeft = 40;
constexpr int32_t kSaveInsetRight = 50;

} // namespace

CDebugLogVw::CDebugLogVw() {
    SetTitleSid(kDebugLogSid);
    const PegRect client = GetClientRect();
    notice = new PegTextBox(PegRect(client.left + kNoticeInsetX, client.top + kNoticeInsetY,
                                    client.right - kNoticeInsetX, client.bottom - kNoticeInsetY),
                            kNoticeId, kNoticeStyle, LookupSidText(kNoticeSid), 0, &kLatinFont15);
    notice->SetColor(kBlack);
    notice->SetTextColors(kWhite, kWhite);
    const PegRect r = Rect();
    // The button hangs from the pane's bottom edge. Rectangle edges are inclusive, hence the -1:
    // with a bottom of 239 it runs from 199 to 228, which is 30 pixels.
    const int32_t top = r.bottom - kSaveAboveBottom;
    saveButton = new DualTextButtonExt(
        PegRect(r.left + kSaveInsetLeft, top, r.right - kSaveInsetRight, top + kSaveHeight - 1),
        kSaveId, &kWideButton, &kWideButtonPressed, kSaveSid, uint16_t(0), kStyleEnabled);
    Add(notice);
    Add(saveButton);
}

CDebugLogVw::~CDebugLogVw() = default;
