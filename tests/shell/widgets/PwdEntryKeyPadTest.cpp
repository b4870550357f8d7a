/*
 * Clicks the keys of a passcode pad and checks the stored digits, the masked line that stands for
 * them, the ways to empty the entry and the layout. The pad sits in a holder window so that it can
 * be taken away and shown again.
 */
#include "shell/widgets/PwdEntryKeyPad.h"

#include "platform/peg/PegTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const PegRect kPadRect(0, 0, 399, 299);

struct Pad : ::testing::Test {
    Pad() {
        kit.pm->Add(holder);
        holder->Add(pad);
    }
    void press(int32_t digit) {
        const PegRect r = pad->DigitKey(digit)->Rect();
        kit.clickAt(r.left + 5, r.top + 5);
    }
    std::string entry() {
        // One more than the passcode length, for the terminator.
        char out[kPasscodeLength + 1];
        pad->GetEntry(out, sizeof out);
        return out;
    }
    std::u16string line() { return pad->EntryLine()->Text(); }

    ToolkitHarness kit;
    PegWindow* holder = new PegWindow(kPadRect);
    PwdEntryKeyPad* pad = new PwdEntryKeyPad(kPadRect);
};

TEST_F(Pad, ShowsAStarForEachDigitAndNeverTheDigits) {
    EXPECT_EQ(line(), u" _ _ _ _");
    press(7);
    press(0);
    // Each place takes two characters, a star and a blank when filled or a blank and an underscore
    // when empty, so the line keeps its length.
    EXPECT_EQ(line(), u"* *  _ _");
    EXPECT_EQ(entry(), "70");
    press(3);
    press(9);
    // A fifth digit is ignored once four are in.
    press(5);
    EXPECT_EQ(line(), u"* * * * ");
    EXPECT_EQ(entry(), "7039");
    // A short buffer gets as many digits as fit before the terminator: two in three bytes.
    char small[3];
    pad->GetEntry(small, sizeof small);
    EXPECT_EQ(std::string(small), "70");
}

TEST_F(Pad, ClearEmptiesTheEntry) {
    press(1);
    pad->Clear();
    EXPECT_EQ(entry(), "");
    EXPECT_EQ(line(), u" _ _ _ _");
    press(2);
    const PegRect clear = pad->ClearKey()->Rect();
    kit.clickAt(clear.left + 5, clear.top + 5);
    EXPECT_EQ(entry(), "");
    press(3);
    const PegRect e = pad->EntryLine()->Rect();
    kit.clickAt(e.left + 5, e.top + 5);
    EXPECT_EQ(entry(), "");
    press(4);
    // The pad must outlive its removal, as it is added again at once.
    holder->Remove(pad);
    holder->Add(pad); // shown again
    EXPECT_EQ(entry(), "");
}

TEST_F(Pad, KeysStandOnTheirGrid) {
    // 400 wide: u = 19, g = 15; 300 tall: e = (300 - 150) / 4 - 1 = 36.
    const int32_t g = 15, e = 36;
    for (int32_t k = 1; k <= 5; ++k) {
        const int32_t left = 50 * (k - 1) + k * g, top = 50 + 2 * e - 8;
        EXPECT_EQ(pad->DigitKey(k)->Rect(), PegRect(left, top, left + 49, top + 49)) << k;
    }
    for (int32_t k = 6; k <= 9; ++k) {
        const int32_t left = (k - 5) * g + 50 * (k - 6), top = 50 + 3 * e + 50;
        EXPECT_EQ(pad->DigitKey(k)->Rect(), PegRect(left, top, left + 49, top + 49)) << k;
    }
    // Zero comes last in the second row, after 9, and so has id 10 and not 0.
    EXPECT_EQ(pad->DigitKey(0)->Rect().left, 5 * g + 200);
    EXPECT_EQ(pad->DigitKey(0)->Id(), 10);
    // (299 - 114 - 24) / 4 = 40, so the entry line is (19, 40)-(247, 64) and the clear key (266,
    // 40)-(360, 64).
    const int32_t entryTop = (299 - 6 * 19 - 24) / 4;
    EXPECT_EQ(pad->EntryLine()->Rect(), PegRect(19, entryTop, 399 - 8 * 19, entryTop + 24));
    EXPECT_EQ(pad->ClearKey()->Rect(), PegRect(399 - 7 * 19, entryTop, 399 - 7 * 19 + 94,
                                               entryTop + 24));
}

} // namespace
