#include "shell/screen/Pictures.h"

#include "shell/screen/Layout.h"

#include <gtest/gtest.h>

namespace {

TEST(PicturesTest, PicturesHaveTheSizesTheLayoutsAreBuiltOn) {
    struct Case {
        const char* name;
        const PegBitmap& picture;
        int32_t width, height;
    } cases[] = {
        {"standard button", kStandardButton, kButtonWidth, kButtonHeight},
        {"standard button pressed", kStandardButtonPressed, kButtonWidth, kButtonHeight},
        {"wide button", kWideButton, kWideButtonWidth, kButtonHeight},
        {"row", kRowButton, kWideButtonWidth, kButtonHeight},
        {"row pressed", kRowButtonPressed, kWideButtonWidth, kButtonHeight},
        {"row highlighted", kRowButtonHighlighted, kWideButtonWidth, kButtonHeight},
        {"row disabled", kRowButtonDisabled, kWideButtonWidth, kButtonHeight},
        {"home", kHomeButton, kCornerButtonSize, kCornerButtonSize},
        {"help pressed", kHelpButtonPressed, kCornerButtonSize, kCornerButtonSize},
        {"done", kDoneButton, kCornerButtonSize, kCornerButtonSize},
        {"close", kCloseButton, kCornerButtonSize, kCornerButtonSize},
        {"back", kBackButton, kCornerButtonSize, kCornerButtonSize},
        {"menu panel", kMenuPanel, kMenuPanelWidth, kMenuPanelHeight},
        {"main menu button", kImagerMenuButton, 44, 44},
        {"main menu button pressed", kSystemMenuButtonPressed, 44, 44},
        {"key", kKeyboardKey, 24, 27},
        {"cursor key", kCursorRightKeyPressed, 24, 27},
        {"page key", kPageKey, 63, 25},
        {"case key", kCaseKey, 40, 25},
        {"digit key", kDigitKey, 50, 50},
        {"clear key", kClearKey, 95, 25},
        {"slider decrease", kSliderDecrease, 25, 25},
        {"step up", kStepUpButton, 47, 41},
        {"status bar tool button", kToolButtonPressed, kWideButtonWidth, 33},
        {"status icon", kStatusType3Icon, 33, 33},
        {"busy icon", kSensorBusyIcon, 33, 33},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.picture.width, c.width) << c.name;
        EXPECT_EQ(c.picture.height, c.height) << c.name;
        EXPECT_EQ(c.picture.bitsPerPixel, 16) << c.name;
        EXPECT_EQ(c.picture.flags, 0) << c.name;
        EXPECT_NE(c.picture.pixels, nullptr) << c.name;
    }
    EXPECT_NE(kStandardButton.pixels, kStandardButtonPressed.pixels);
}

} // namespace
