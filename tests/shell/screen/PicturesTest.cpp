/*
 * Checks the built-in bitmaps against the sizes that layouts rely on, and then the painted part of
 * the status icons. The first test compares dimensions and pixel format with a table of expected
 * values. The second reads the raw pixels to find how far right each icon paints, since the
 * bitmap's width alone does not show that.
 */
#include "shell/screen/Pictures.h"

#include "shell/screen/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PicturesTest, PicturesHaveTheSizesTheLayoutsAreBuiltOn) {
    struct Case {
        const char* name;
        // A reference, so the checks look at the picture object itself, including its pixel
        // pointer.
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
        // The icon test below reads pixels as 16-bit values and depends on this depth.
        EXPECT_EQ(c.picture.bitsPerPixel, 16) << c.name;
        EXPECT_EQ(c.picture.flags, 0) << c.name;
        EXPECT_NE(c.picture.pixels, nullptr) << c.name;
    }
    // Both pictures have the same size, so the table could not tell if they shared one pixel
    // array.
    EXPECT_NE(kStandardButton.pixels, kStandardButtonPressed.pixels);
}

// At the smallest window, 320 pixels wide, the inspection-name button (the
// 188-pixel wide button centred) begins at x 66 and the status bar's icon at
// x 38: what the icon paints keeps a column clear of the button.
TEST(PicturesTest, StatusIconsKeepClearOfTheInspectionNameButtonAtTheSmallestWindow) {
    // With a 188-pixel button this is 66 - 38 - 1 = 27. An icon may paint columns 0 to 26, which
    // end at x 64, and x 65 stays clear.
    constexpr int32_t kClearColumns = (320 - kWideButtonWidth) / 2 - 38 - 1;
    const PegBitmap* const icons[] = {&kStatusPassIcon,  &kStatusFailIcon,  &kStatusType1Icon,
                                      &kStatusType2Icon, &kStatusType3Icon, &kStatusType4Icon,
                                      &kStatusType5Icon, &kStatusType7Icon, &kSensorBusyIcon};
    for (const PegBitmap* icon : icons) {
        // Rows are read as packed, with width pixels to a row, and a pixel of value 0 counts as
        // unpainted.
        const auto* pixels = reinterpret_cast<const uint16_t*>(icon->pixels);
        // Stays -1 for an icon with nothing painted, which would otherwise pass the upper limit;
        // the check for at least 0 catches it.
        int32_t rightmost = -1;
        for (int32_t y = 0; y < icon->height; ++y)
            for (int32_t x = 0; x < icon->width; ++x)
                if (pixels[y * icon->width + x] != 0)
                    rightmost = std::max(rightmost, x);
        EXPECT_GE(rightmost, 0) << "icon " << icon - icons[0];
        EXPECT_LT(rightmost, kClearColumns) << "icon " << icon - icons[0];
    }
}

} // namespace
