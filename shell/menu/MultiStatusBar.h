#pragma once

// The strip at the top of the home screen: the inspection status icon, a
// message line or the selected tool's name on a button, and that tool's
// parameter menu, whose entries run menu nodes. A part is shown while it
// is attached to the bar.

#include "platform/peg/PegThing.h"

#include <array>
#include <cstdint>

class DualTextButtonExt;
struct PegBitmap;
class PegIcon;
class PegMenu;
class PegPrompt;

constexpr uint16_t kStatusToolButtonId = 1;
constexpr uint16_t kStatusIconId = 2;
constexpr uint16_t kStatusBusyIconId = 3;
constexpr uint16_t kStatusThirdIconId = 4;

// The modes of the bar.
constexpr int32_t kStatusBarHidden = 1;
constexpr int32_t kStatusBarIcon = 2;
constexpr int32_t kStatusBarMessage = 3;
constexpr int32_t kStatusBarIconAndMessage = 4;
constexpr int32_t kStatusBarTool = 5;

// Entries of the parameter menus, one id per text.
constexpr uint16_t kParamPassCountId = 7;
constexpr uint16_t kParamAreaRangeId = 8;
constexpr uint16_t kParamIntensityRangeId = 9;
constexpr uint16_t kParamRoiAndMaskId = 10;
constexpr uint16_t kParamSensitivityId = 11;
constexpr uint16_t kParamTimeoutId = 12;
constexpr uint16_t kParamRotationRangeId = 13;
constexpr uint16_t kParamPercentMatchId = 14;
constexpr uint16_t kParamRoiTypeId = 15;
constexpr uint16_t kParamEdgeLengthRangeId = 16;
constexpr uint16_t kParamPassCriteriaId = 17;
constexpr uint16_t kParamSavedPatternsId = 18;

constexpr int32_t kParamMenuCount = 6;
// The tool button keeps at most this many characters of a name cut to fit.
constexpr int32_t kToolButtonTextMax = 31;

class MultiStatusBar : public PegThing {
public:
    // Placed on the home screen's rectangle.
    explicit MultiStatusBar(const PegRect& screen);
    ~MultiStatusBar() override;

    int Message(const PegMessage& message) override;
    // Takes the home screen's rectangle: the bar runs 38 pixels in from
    // either side, 38 pixels high.
    void Resize(const PegRect& screen) override;
    void MoveBy(int32_t dx, int32_t dy) override;

    void SetMode(int32_t mode);
    // The special picture when one is given (the pass icon), else the
    // picture of the status type.
    void SetIcon(const PegBitmap* special, int32_t statusType);
    // SID 0 empties the line.
    void ShowMessage(uint16_t sid);
    void SetToolButtonText(const char16_t* text);
    void SetVisible(bool show);
    void RestoreMode();
    void ShowIcon(bool show);
    // The bar and the main frame.
    void Redraw();

    int32_t Mode() const { return mMode; }
    int32_t PreviousMode() const { return mPreviousMode; }
    PegPrompt* MessageLine() const { return mMessage; }
    DualTextButtonExt* ToolButton() const { return mToolButton; }
    PegIcon* StatusIcon() const { return mStatusIcon; }
    PegIcon* BusyIcon() const { return mBusyIcon; }
    PegIcon* ThirdIcon() const { return mThirdIcon; }
    // The menu open now, or null.
    PegMenu* OpenMenu() const;

private:
    std::array<PegThing*, 5> parts() const;
    void applyMode(int32_t mode);
    void show(PegThing* part, bool shown);
    bool shows(const PegThing* part) const { return part->Parent() == this; }
    void showStatusIcon();
    void showToolName();
    void placeParts();
    void openParamMenu();
    void closeParamMenu();
    void runParamEntry(uint16_t entryId);

    int32_t mMode = 0;
    int32_t mPreviousMode = 0;
    PegPrompt* mMessage;
    DualTextButtonExt* mToolButton;
    PegIcon* mStatusIcon;
    PegIcon* mBusyIcon;
    PegIcon* mThirdIcon;
    PegMenu* mMenus[kParamMenuCount];
    // Index of the menu last opened, -1 none.
    int32_t mOpenMenu = -1;
};
