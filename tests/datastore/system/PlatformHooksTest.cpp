/*
 * Checks the platform hooks as the emulator answers them: fitting an imager window to the frame,
 * the device lock, fixed device answers, text conversion, and deleting CONFIG.CFG. The hooks keep
 * state that outlives a call, such as the inspection list, the lock record pointer, the pending
 * slot and files on disk. Tests therefore set that state up before they rely on it or put it back
 * when they end. The window tests build on each other: a table pins down the clamping function,
 * which then supplies the expected answer for the check against the running inspection.
 */
#include "datastore/system/PlatformHooks.h"

#include "datastore/files/ConfigFileFixture.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct ClampCase {
    const char* name;
    // Corners are inclusive, so 0 to 751 is 752 pixels wide.
    VC::IntBox box;
    int32_t frameWidth, frameHeight;
    int32_t widthStep, heightStep, minWidth, minHeight;
    // 0 means the box was left alone, 1 that it was changed to fit, and 2 that no usable window
    // remains.
    int32_t result;
    VC::IntBox after; // when the result is not 2
};

TEST(ClampImagerWindow, FitsTheBoxToTheFrameAndTheSteps) {
    // Width goes to the nearest step and height always down. From 10 to 100 is 91 pixels, nearer
    // to 96 than to 64, so the right edge becomes 10 + 96 - 1 = 105. A tie goes down: 48 becomes
    // 32. When rounding up would pass the frame, one step is given back: 290 to 375 is 86 wide, 96
    // would end at 385, so 64 is used and the edge is 353. Clipping to the frame comes first: -5
    // to 400 becomes 376 wide, then 352.
    const ClampCase cases[] = {
        {"the full frame", {0, 0, 751, 479}, 752, 480, 32, 4, 4, 4, 0, {0, 0, 751, 479}},
        {"width 91 rounds up to 96",
         {10, 0, 100, 239},
         376,
         240,
         32,
         4,
         4,
         4,
         1,
         {10, 0, 105, 239}},
        {"width 3 rounds down to nothing", {0, 0, 2, 239}, 376, 240, 32, 4, 4, 4, 2, {}},
        {"already on the steps", {32, 8, 95, 39}, 376, 240, 32, 4, 4, 4, 0, {32, 8, 95, 39}},
        {"rounding up would leave the frame",
         {290, 0, 375, 239},
         376,
         240,
         32,
         4,
         4,
         4,
         1,
         {290, 0, 353, 239}},
        {"half a step rounds down", {0, 0, 47, 239}, 376, 240, 32, 4, 4, 4, 1, {0, 0, 31, 239}},
        {"height 7 loses 3 rows", {0, 10, 31, 16}, 376, 240, 32, 4, 4, 4, 1, {0, 10, 31, 13}},
        {"corners outside the frame",
         {-5, -5, 400, 300},
         376,
         240,
         32,
         4,
         4,
         4,
         1,
         {0, 0, 351, 239}},
        {"top beyond the frame, bottom negative", {0, 250, 31, -3}, 376, 240, 32, 4, 4, 4, 2, {}},
        {"below the minimum height", {0, 0, 31, 3}, 376, 240, 32, 4, 4, 8, 2, {}},
        {"below the minimum width", {0, 0, 31, 7}, 376, 240, 32, 4, 64, 4, 2, {}},
        {"a step of 0 sets no condition", {3, 5, 40, 20}, 376, 240, 0, 0, 4, 4, 0, {3, 5, 40, 20}},
    };
    for (const ClampCase& c : cases) {
        VC::IntBox box = c.box;
        // The arguments are plain integers in a different order from the fields of the case, with
        // the height step before the width step, so a swapped pair would compile without
        // complaint.
        EXPECT_EQ(ClampImagerWindow(box, c.minWidth, c.frameWidth, c.minHeight, c.frameHeight,
                                    c.heightStep, c.widthStep),
                  c.result)
            << c.name;
        // Nothing is expected of the box's contents once it is reported invalid.
        if (c.result == kImagerWindowInvalid)
            continue;
        EXPECT_EQ(box.p0.x, c.after.p0.x) << c.name;
        EXPECT_EQ(box.p0.y, c.after.p0.y) << c.name;
        EXPECT_EQ(box.p1.x, c.after.p1.x) << c.name;
        EXPECT_EQ(box.p1.y, c.after.p1.y) << c.name;
    }
}

// The overlay control's steps on a box that fits the full frame: the frame
// is the running inspection's, 752 x 480 or 376 x 240.
TEST(ValidateImagerWindow, ClampsToTheRunningInspectionsFrame) {
    emptyInspectionList();
    ASSERT_NE(storeInspection(u"Frames", 1), nullptr);
    struct Case {
        int32_t resolution;
        int32_t frameWidth, frameHeight;
    };
    for (const Case& c : {Case{1, 752, 480}, Case{0, 376, 240}}) {
        if (InspGetResolution(nullptr) != c.resolution)
            ASSERT_EQ(InspSetResolution(c.resolution, true, 0, nullptr, 0), 0);
        // 704 is 22 steps of 32, so the box passes unchanged in the 752 x 480 frame. In the 376 x
        // 240 frame it is clipped to 376 and then cut to 352 wide and 240 high, which ends it at
        // 351, 239.
        VC::IntBox box{0, 0, 703, 479};
        VC::IntBox expected = box;
        const int32_t clamped = ClampImagerWindow(expected, 4, c.frameWidth, 4, c.frameHeight, 4, 32);
        EXPECT_EQ(clamped, c.resolution == 1 ? kImagerWindowUnchanged : kImagerWindowAdjusted);
        EXPECT_EQ(ValidateImagerWindow(box, 4, 4, 4, 32), clamped) << c.resolution;
        EXPECT_EQ(box.p1.x, expected.p1.x) << c.resolution;
        EXPECT_EQ(box.p1.y, expected.p1.y) << c.resolution;
    }
    // The list is shared by the whole test program, so the stored inspection must not stay behind
    // for later tests.
    GetInspectionList().Clear();
}

TEST(DeviceLockHooks, PasscodeIsFourCharactersOrNone) {
    DeviceLockState state;
    // The hooks work on this record through the pointer, which is why the test can read the
    // passcode straight from it.
    SetDeviceLockState(&state);
    EXPECT_FALSE(IsLockPasswordSet());
    EXPECT_EQ(SetLockPassword("1234"), 0);
    EXPECT_TRUE(IsLockPasswordSet());
    EXPECT_STREQ(state.passcode, "1234") << "kept in the main frame's record";
    // A passcode of the wrong length, or null, still returns 0. The return value does not tell
    // whether the passcode was taken; only the stored text shows it.
    for (const char* ignored : {"123", "12345", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(SetLockPassword(ignored), 0);
        EXPECT_STREQ(state.passcode, "1234");
    }
    char copy[kLockPasscodeBytes];
    EXPECT_TRUE(GetLockPassword(copy));
    EXPECT_STREQ(copy, "1234");
    EXPECT_FALSE(GetLockPassword(nullptr));
    EXPECT_EQ(SetLockPassword(""), 0);
    EXPECT_FALSE(IsLockPasswordSet());
    EXPECT_STREQ(state.passcode, "");

    SetDeviceLocked(true);
    EXPECT_TRUE(state.locked);
    SetDeviceLocked(false);
    EXPECT_FALSE(state.locked);
    // The record is a local variable, so it has to be detached before it goes out of scope.
    SetDeviceLockState(nullptr);
}

TEST(DeviceLockHooks, ResetKeyIsEmpty) {
    LockResetKey key;
    std::memset(key.text, 'k', sizeof key.text);
    GetLockResetKey(key);
    EXPECT_STREQ(key.text, "");
}

TEST(PlatformHooks, EmulatorAnswers) {
    EXPECT_EQ(GetMaxExposureUs(), 0xFFFD5);
    EXPECT_EQ(GetMinExposureUs(), 117);
    EXPECT_EQ(LockSettings(), 0) << "the emulator's lock always succeeds";
    UnlockSettings();
    // Starting from 0 shows that each 1 found below was written by the call.
    int32_t flags[6] = {};
    EXPECT_EQ(
        GetUsbFileInfo("Config.cfg", flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]),
        0);
    for (int32_t flag : flags)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(GetUsbDriveRoot(), nullptr);
    EXPECT_EQ(GetUsbFileName(0), nullptr);
    EXPECT_EQ(GetUsbDriveCount(), 0);
    EXPECT_EQ(UsbSaveFailed(), 0);
    EXPECT_STREQ(GetDeviceInfoText(), "");
    EXPECT_FALSE(IsDemoModeOn());
    EXPECT_FALSE(IsSensorBusy());
}

TEST(PlatformHooks, PendingProductChange) {
    EXPECT_EQ(GetPendingInspectionSlot(), kNoPendingSlot);
    EXPECT_FALSE(IsProductChangePending());
    SetPendingInspectionSlot(0);
    EXPECT_FALSE(IsProductChangePending()) << "pending only for a slot above 0";
    SetPendingInspectionSlot(4);
    EXPECT_TRUE(IsProductChangePending());
    EXPECT_EQ(GetPendingInspectionSlot(), 4);
    // Puts back the value that the first check of this test expects to find.
    SetPendingInspectionSlot(kNoPendingSlot);
}

TEST(Conversions, AsciiToWideStaysWithinTheBuffer) {
    // One unit longer than the capacity passed below, so the last one shows any write past the
    // end.
    char16_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The result counts bytes without the terminator: three units of two bytes give 6.
    EXPECT_EQ(AsciiToWide("abc", buffer, 5), 6);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(AsciiToWide("abcdefgh", buffer, 5), 8) << "four units and the terminator";
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(buffer[5], u'#');
    EXPECT_EQ(AsciiToWide("\xe9", buffer, 5), 2);
    EXPECT_EQ(buffer[0], u'\u00e9') << "bytes widen unsigned";
    EXPECT_EQ(AsciiToWide(nullptr, buffer, 5), 0);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(AsciiToWide("abc", buffer, 0), 0);
}

TEST(Conversions, IntToDecimalTextStaysWithinTheBuffer) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. A size
    // of 6 leaves room for five characters and the terminator, so the text is cut, and buffer[6]
    // must keep its mark.
    EXPECT_STREQ(IntToDecimalText(-2147483647 - 1, buffer, 6), "-2147");
    EXPECT_EQ(buffer[6], '#');
    // Seven digits and the terminator fill the buffer exactly.
    EXPECT_STREQ(IntToDecimalText(1048533, buffer, 8), "1048533");
}

TEST(Conversions, DisplayResponseModeGoesThroughTheAccessFunctions) {
    RecordingSettingsHooks hooks;
    GetDeviceSettings().OptimizeDisplayResponse = 0;
    EXPECT_EQ(GetDisplayResponseMode(), 1);
    EXPECT_EQ(SetDisplayResponseMode(2, 1), 0);
    EXPECT_EQ(GetDisplayResponseMode(), 2);
    EXPECT_EQ(SetDisplayResponseMode(1, 0), 0);
    // Two sets and two reads leave two entries, so reading the mode records nothing.
    ASSERT_EQ(hooks.contexts.size(), 2u);
    EXPECT_EQ(hooks.contexts[0].ctxA, 1);
    EXPECT_EQ(hooks.contexts[1].ctxA, 4) << "a flag other than 1 passes 4";
    EXPECT_EQ(hooks.contexts[1].ctxB, 1);
}

TEST(FileHooks, ConfigFileDeleteAndStreams) {
    // A file left from an earlier run would make the first delete succeed.
    std::remove("CONFIG.CFG");
    EXPECT_FALSE(DeleteSystemConfigFile());
    FILE* file = PlatformFopen("CONFIG.CFG", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_GE(PlatformFputs("R8", file), 0);
    // The zero byte shows that the length comes from the count and not from a terminator.
    EXPECT_EQ(PlatformFwrite("\0\x17", 1, 2, file), 2u);
    EXPECT_EQ(PlatformFclose(file), 0);
    file = std::fopen("CONFIG.CFG", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[8] = {};
    // Asking for 8 bytes lets a stray terminator show up as a fifth.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 4u) << "no terminator written";
    std::fclose(file);
    EXPECT_TRUE(DeleteSystemConfigFile());
    EXPECT_FALSE(DeleteSystemConfigFile());
    EXPECT_EQ(SyncFileSystem(), 0);
}

// Reset to Defaults deletes CONFIG.CFG: a file that did not load is the
// user's and is kept aside first, under the next free name, never over a
// file kept before; when no name is free it stays where it is.
class ResetDeletesConfig : public ConfigFileTest {};

TEST_F(ResetDeletesConfig, AFileThatDidNotLoadIsKeptAsideFirst) {
    const Bytes refused(4000, 'x');
    const Bytes other(5000, 'y');
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Marq", false, 0));
    // The real writer produces the bytes for the case that loads, so that case follows the file
    // format as it changes.
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const Bytes good = readFile("CONFIG.CFG");
    const struct {
        const char* what;
        const Bytes& config;
        int32_t keptBefore; // names CONFIG.CFG.bak ... taken before the start
        // Null when keptBefore is 0, as the loop that reads it then never runs.
        const Bytes* keptBytes;
        // A save before the delete already puts the refused file aside, and the delete must not
        // add a second copy.
        bool savedFirst;
        bool deleted;
        std::vector<std::pair<std::string, Bytes>> after;
    } cases[] = {
        {"refused", refused, 0, nullptr, false, true, {{"CONFIG.CFG.bak", refused}}},
        {"refused, another kept before", refused, 1, &other, false, true,
         {{"CONFIG.CFG.bak", other}, {"CONFIG.CFG.bak2", refused}}},
        {"refused, the same kept before", refused, 1, &refused, false, true,
         {{"CONFIG.CFG.bak", refused}}},
        {"refused, kept by a save", refused, 0, nullptr, true, true,
         {{"CONFIG.CFG.bak", refused}}},
        {"loaded whole", good, 0, nullptr, false, true, {}},
        {"refused, every name taken", refused, 99, &other, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies kept by the previous case would otherwise take names and spoil the final listing.
        for (const std::string& name : HostListFiles(drive, "*"))
            std::remove(name.c_str());
        ASSERT_TRUE(writeFile("CONFIG.CFG", c.config));
        // The first name has no number and the second ends in 2, so 99 files run up to
        // CONFIG.CFG.bak99.
        for (int32_t n = 1; n <= c.keptBefore; ++n)
            ASSERT_TRUE(writeFile(n == 1 ? "CONFIG.CFG.bak" : "CONFIG.CFG.bak" + std::to_string(n),
                                  *c.keptBytes));
        // Must follow the writing of the files, since this load decides whether CONFIG.CFG counts
        // as refused when it is deleted later.
        LoadSystemConfigAtStart();
        testing::internal::CaptureStdout();
        if (c.savedFirst) {
            ASSERT_TRUE(WriteSystemConfigFile(false));
        }
        EXPECT_EQ(c.deleted, DeleteSystemConfigFile());
        testing::internal::GetCapturedStdout();
        if (!c.deleted) {
            EXPECT_EQ(c.config, readFile("CONFIG.CFG")) << "left in place";
            continue;
        }
        EXPECT_FALSE(fileExists("CONFIG.CFG"));
        std::vector<std::string> names;
        for (const auto& [name, bytes] : c.after) {
            names.push_back(name);
            EXPECT_EQ(bytes, readFile(name)) << name;
        }
        // Compares the complete listing, so an extra file fails too. The names in each case must
        // stand in the order the listing returns them.
        EXPECT_EQ(names, HostListFiles(drive, "*"));
    }
}

// The call ends the process, so EXPECT_EXIT runs it in a child and the other tests go on. The
// empty pattern accepts any error output. GoogleTest runs suites whose names end in DeathTest
// first, so the suffix matters.
TEST(FileHooksDeathTest, RestartEndsTheProgramWithExitCodeZero) {
    EXPECT_EXIT(RestartSensor(1), ::testing::ExitedWithCode(0), "");
}

} // namespace
