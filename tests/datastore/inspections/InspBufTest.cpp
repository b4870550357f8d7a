/*
 * Takes captured frames through an inspection buffer and checks what comes out. A log holding the
 * built-in demo and a synthetic image is loaded by PrepareFromCapture, the buffer's inspection may
 * then be run on its album, and GetInspBufResultCode turns the state left behind into one code.
 * Loading copies from the log into the buffer, so a change made to the log counts from the next
 * load on. Product line and edition are process-wide and are set before each test, because buffers
 * and demo inspections are made under them.
 */
#include "datastore/inspections/InspBuf.h"
#include "datastore/demo/DemoMgr.h"
#include "datastore/system/PlatformHooks.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BarcodeType.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "support/LinearFrames.h"
#include "support/OwnedHeap.h"
#include "support/StoredInspections.h"
#include "vision/VisionRunContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class InspBufTest : public ::testing::Test {
protected:
    // Runs after the member buffer has been built. A test that needs a buffer made under another
    // product line must switch first and then make its own.
    void SetUp() override { emptyInspectionList(kOtherProductLine, Edition::Marq); }
    void TearDown() override { GetInspectionList().Clear(); }

    // A log of the built-in demo whose image is the field of view at
    // CapLevel, each pixel (x + 3y) mod 251.
    std::unique_ptr<InspLogBuf> demoLog(int32_t capLevel, const VC::IntBox& fov) {
        auto log = std::make_unique<InspLogBuf>();
        // Keeps what loading the demo prints out of the test output. gtest allows one capture at a
        // time, so each CaptureStdout needs its GetCapturedStdout before the next.
        testing::internal::CaptureStdout();
        const bool loaded = GetDemoMgr().getInspection(4, log->inspection);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded);
        // The demo must be loaded before this point: the capture settings below replace the ones
        // it brought along.
        log->inspection.CapLevel = capLevel;
        log->inspection.FOV = fov;
        // Gain, exposure, frame counter and the second timing get values that can be recognized in
        // the buffer after a load.
        log->inspection.Gain = 40;
        log->inspection.Exposure = 3000;
        log->counters[kFrameCounter] = 17;
        log->timings[1] = 4.5f;
        // The corners of the field of view are inclusive, hence the + 1: columns 28 to 347 give
        // 347 - 28 + 1 = 320.
        const int32_t w = fov.p1.x - fov.p0.x + 1;
        const int32_t h = fov.p1.y - fov.p0.y + 1;
        EXPECT_TRUE(log->image.setSize(w, h));
        // A step right adds 1 and a step down adds 3, so a shifted row or column shows in the
        // value. The modulus keeps each value within a byte.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                log->image.row(y)[x] = static_cast<uint8_t>((x + 3 * y) % 251);
        return log;
    }

    std::unique_ptr<InspBuf> buffer = std::make_unique<InspBuf>();
};

TEST_F(InspBufTest, ANewBufferHasUnsetTimesAndNothingToRun) {
    // -1 marks a time that was not taken, which a measured 0 could not do; counters have no such
    // mark and start at 0.
    for (float t : buffer->timings)
        EXPECT_EQ(t, -1.0f);
    for (int32_t c : buffer->counters)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(buffer->inspection.firstTool, nullptr);
    EXPECT_FALSE(buffer->album.gray.isLevelValid(0));
    EXPECT_EQ(buffer->runState, 0);
    // The current buffer is handed out by reference, and two calls must reach the same object.
    EXPECT_EQ(&GetCurrentInspBuf(), &GetCurrentInspBuf());
}

// Whatever a run left, Reinit gives the buffer a new one's state.
TEST_F(InspBufTest, ReinitLeavesWhatANewBufferHolds) {
    // The log is a temporary that dies with this statement, so whatever the checks below find must
    // be held by the buffer itself.
    ASSERT_EQ(0, buffer->PrepareFromCapture(*demoLog(0, VC::IntBox(0, 0, 751, 479))));
    ASSERT_NE(buffer->inspection.firstTool, nullptr);
    ASSERT_TRUE(buffer->album.gray.isLevelValid(0));
    // Every value set here differs from a new buffer's, so a field that Reinit forgot would fail
    // its check below.
    buffer->timings[3] = 2.5f;
    buffer->counters[4] = 8;
    buffer->firstFlag = 1;
    buffer->secondFlag = 1;
    buffer->counter = 3;
    buffer->runState = 2;
    buffer->remoteTeachDone = 1;
    buffer->remoteTeachStatus = 20002;
    buffer->settings.FailHoldTime = 17;
    buffer->Reinit();
    // Supplies the expected capture level and fail hold time, so the test need not repeat those
    // defaults as numbers.
    const auto fresh = std::make_unique<InspBuf>();
    for (int32_t i = 0; i < kBufferTimings; ++i)
        EXPECT_EQ(buffer->timings[i], -1.0f) << i;
    for (int32_t i = 0; i < kBufferCounters; ++i)
        EXPECT_EQ(buffer->counters[i], 0) << i;
    EXPECT_EQ(buffer->inspection.firstTool, nullptr);
    EXPECT_EQ(buffer->inspection.CapLevel, fresh->inspection.CapLevel);
    // Validity is kept per level and per pyramid, so each level of both is asked, not just level
    // 0, which the load filled.
    for (int32_t n = 0; n < VC::kPyramidLevels; ++n) {
        EXPECT_FALSE(buffer->album.gray.isLevelValid(n)) << n;
        EXPECT_FALSE(buffer->album.gradient.isLevelValid(n)) << n;
    }
    EXPECT_EQ(buffer->firstFlag, 0);
    EXPECT_EQ(buffer->secondFlag, 0);
    EXPECT_EQ(buffer->counter, 0);
    EXPECT_EQ(buffer->runState, 0);
    EXPECT_EQ(buffer->remoteTeachDone, 0);
    EXPECT_EQ(buffer->remoteTeachStatus, 0);
    EXPECT_EQ(buffer->settings.FailHoldTime, fresh->settings.FailHoldTime);
    // Still ready to run: the next capture fills it again.
    EXPECT_EQ(0, buffer->PrepareFromCapture(*demoLog(0, VC::IntBox(0, 0, 751, 479))));
    EXPECT_TRUE(buffer->album.gray.isLevelValid(0));
}

TEST_F(InspBufTest, CaptureAtLevelOneFillsThatLevelOnly) {
    // In pixels of level 1, corners included: 320 columns by 240 rows.
    const VC::IntBox fov(28, 0, 347, 239);
    auto log = demoLog(1, fov);
    // Leftovers of an earlier run. Preparing must set all three back to 0, which the end of this
    // block checks.
    buffer->secondFlag = 1;
    buffer->counter = 8;
    buffer->runState = 2;
    ASSERT_EQ(PrepareInspBuf(*log, *buffer), 0);
    const VC::Album& album = buffer->album;
    EXPECT_EQ(album.level, 1);
    // The region keeps the offset of the field of view on the sensor, while the stored level
    // starts at its own column 0.
    EXPECT_EQ(album.region.p0.x, 28);
    EXPECT_EQ(album.region.p1.x, 347);
    EXPECT_EQ(album.region.p1.y, 239);
    EXPECT_EQ(album.gain, 40);
    EXPECT_EQ(album.exposure, 3000);
    EXPECT_TRUE(album.gray.isLevelValid(1));
    EXPECT_FALSE(album.gray.isLevelValid(0));
    const VC::GrayImage& level = album.gray.levels[1];
    ASSERT_EQ(level.width, 320);
    ASSERT_EQ(level.height, 240);
    // Column 5 of the image, not of the sensor: with the offset of 28 counted in, the value would
    // be 33.
    EXPECT_EQ(level.row(0)[5], 5);
    // The last pixel shows that the whole image arrived: 319 + 717 = 1036, and 1036 mod 251 is 32.
    EXPECT_EQ(level.row(239)[319], (319 + 3 * 239) % 251);
    EXPECT_EQ(buffer->counters[kFrameCounter], 17);
    EXPECT_EQ(buffer->timings[1], 4.5f);
    EXPECT_EQ(std::u16string(buffer->inspection.InspName), u"Marq");
    EXPECT_EQ(buffer->secondFlag, 0);
    EXPECT_EQ(buffer->counter, 0);
    EXPECT_EQ(buffer->runState, 0);

    // Back into a log: the grey image at the album's level.
    InspLogBuf back;
    ASSERT_EQ(back.AssignFromInspBuf(*buffer), 0);
    EXPECT_EQ(back.image.width, 320);
    EXPECT_EQ(back.image.row(100)[100], (100 + 300) % 251);
    InspLogBuf copy;
    // Copying from log to log has to take the pixels too: at (100, 100) the value is 400 mod 251 =
    // 149.
    ASSERT_EQ(copy.Assign(back, kCopyEverything), 0);
    EXPECT_EQ(copy.image.row(100)[100], (100 + 300) % 251);
}

TEST_F(InspBufTest, AnImageOfAnotherSizeIsRefused) {
    auto log = demoLog(0, VC::IntBox(0, 0, 751, 479));
    // The field of view still says 752 by 480 at level 0, so image and settings now contradict
    // each other.
    ASSERT_TRUE(log->image.setSize(320, 240));
    EXPECT_NE(buffer->PrepareFromCapture(*log), 0);
    EXPECT_FALSE(buffer->album.gray.isLevelValid(0));
}

// A frame without codes: the demo, wanting two, fails on its count.
TEST_F(InspBufTest, TheDemoRunsFromACapturedImageAndFailsOnTooFewCodes) {
    auto log = demoLog(0, VC::IntBox(0, 0, 751, 479));
    // No time-out on a loaded machine: the outcome must come from the codes.
    log->inspection.InspectionTimeout = 120000.0f;
    ASSERT_EQ(buffer->PrepareFromCapture(*log), 0);
    // The context keeps working on both heaps, so they are declared before it and destroyed after
    // it.
    OwnedHeap first(kFirstHeapBytes);
    OwnedHeap second(kSecondHeapBytes);
    VC::VisionRunContext context(&first.heap, &second.heap, 0);
    buffer->inspection.run(buffer->album, context, nullptr, -1.0f);
    EXPECT_EQ(buffer->inspection.InspectionOutcome, kInspFail);
    // The outcome tells that the inspection failed, the result code tells why.
    EXPECT_EQ(GetInspBufResultCode(*buffer), kResultTooFewCodes);

    // A copy of the buffer keeps what the run left.
    auto copy = std::make_unique<InspBuf>();
    ASSERT_EQ(copy->CloneFrom(*buffer, kCopyEverything), 0);
    EXPECT_EQ(GetInspBufResultCode(*copy), kResultTooFewCodes);
    EXPECT_TRUE(copy->album.gray.isLevelValid(0));
    // The pattern's value at (10, 10) is 10 + 3 * 10 = 40, so the pixels were cloned and not just
    // the valid mark.
    EXPECT_EQ(copy->album.gray.levels[0].row(10)[10], 40);
}

// A frame holding the codes the demo wants passes; enabling its compare with a
// text that no code of the frame holds turns the pass into unequal data.
TEST_F(InspBufTest, TheDemoReadsItsCodesFromACapturedImage) {
    const std::vector<linearframes::Frame> frames =
        linearframes::loadFrames(std::string(QUELO_FIXTURE_DIR) + "/linear_frames");
    const linearframes::Frame* frame = nullptr;
    for (const linearframes::Frame& f : frames)
        if (f.name == "two_codes_on_one_row")
            frame = &f;
    // The search leaves null when the fixture has no frame of that name; stop here before it is
    // dereferenced.
    ASSERT_NE(frame, nullptr);

    auto log = demoLog(0, VC::IntBox(0, 0, 751, 479));
    // The copy below writes frame->columns bytes into each image row, so both sizes must agree
    // before it starts.
    ASSERT_EQ(log->image.width, frame->columns);
    ASSERT_EQ(log->image.height, frame->rows);
    // The frame's rows lie packed one after another; each target row is looked up through row(),
    // so the image's own layout does not matter.
    for (int32_t y = 0; y < frame->rows; ++y)
        std::copy_n(frame->pixels.data() + static_cast<size_t>(y) * frame->columns, frame->columns,
                    log->image.row(y));
    // No time-out on a loaded machine.
    log->inspection.InspectionTimeout = 120000.0f;

    // What the demo wants, as its document has it.
    auto* barcode =
        static_cast<Insp::BarcodeTool*>(log->inspection.findToolByType(Insp::kBarcodeTool));
    ASSERT_NE(barcode, nullptr);
    EXPECT_NE(barcode->myParamBarcodeSelectList & Insp::kBarcodeAllLinear, 0);
    EXPECT_EQ(barcode->myParamNumBarcodesToLookFor, static_cast<int32_t>(frame->codes.size()));
    Insp::TestTool* test = log->inspection.getTestTool(kTheTestToolName);
    // The casts are unchecked. The type assertions below confirm the order, count first and
    // compare second, before a field of either subclass is read.
    auto* count = static_cast<Insp::IntegerRangeCondition*>(test->firstCondition);
    auto* compare = static_cast<Insp::StringCondition*>(count->next);
    ASSERT_EQ(count->getConditionType(), Insp::kIntegerRangeCondition);
    ASSERT_EQ(compare->getConditionType(), Insp::kStringCondition);
    EXPECT_EQ(count->myParamMinValue, static_cast<int32_t>(frame->codes.size()));
    EXPECT_EQ(compare->myParamTargetDataLength, 0) << "the demo compares nothing";

    OwnedHeap first(kFirstHeapBytes);
    OwnedHeap second(kSecondHeapBytes);
    VC::VisionRunContext context(&first.heap, &second.heap, 0);
    ASSERT_EQ(buffer->PrepareFromCapture(*log), 0);
    buffer->inspection.run(buffer->album, context, nullptr, -1.0f);
    const auto* read = static_cast<const Insp::BarcodeTool*>(
        buffer->inspection.findToolByType(Insp::kBarcodeTool));
    EXPECT_EQ(read->myResultBarcodeCount, 2);
    EXPECT_EQ(buffer->inspection.InspectionOutcome, kInspPass);
    EXPECT_EQ(GetInspBufResultCode(*buffer), kResultPassed);

    const std::string other = "NOT-" + frame->codes[0].text;
    // This changes the log's inspection, not the buffer's. It has no effect on a run until the log
    // is loaded again.
    compare->setEnabled(true);
    // The text goes in as bytes with a length, so no terminator is counted.
    ASSERT_EQ(compare->setTargetData(nullptr, reinterpret_cast<const uint8_t*>(other.data()),
                                     static_cast<int32_t>(other.size())),
              0);
    ASSERT_EQ(buffer->PrepareFromCapture(*log), 0);
    buffer->inspection.run(buffer->album, context, nullptr, -1.0f);
    // Still two codes, so the count condition holds and the failure has to come from the compare.
    EXPECT_EQ(read->myResultBarcodeCount, 2);
    EXPECT_EQ(buffer->inspection.InspectionOutcome, kInspFail);
    EXPECT_EQ(GetInspBufResultCode(*buffer), kResultDataNotEqual);
}

TEST_F(InspBufTest, ResultCodesFollowTheStateTheOutcomeAndTheBarcodeConditions) {
    testing::internal::CaptureStdout();
    // Nothing is run in this test. The demo just supplies the two conditions, whose results are
    // then written by hand.
    ASSERT_TRUE(GetDemoMgr().getInspection(4, buffer->inspection));
    testing::internal::GetCapturedStdout();
    Inspection& in = buffer->inspection;
    Insp::TestCondition* count = in.getTestTool(kTheTestToolName)->firstCondition;
    Insp::TestCondition* compare = count->next;
    // One combination of inputs and the code expected for it. The codes are plain numbers, so a
    // renumbered constant would show here.
    struct Case {
        const char* what;
        int32_t state;
        int32_t outcome;
        int32_t countOutcome, countReason;
        int32_t compareOutcome, compareReason;
        int32_t code;
    };
    const int32_t P = Insp::kOutcomePass;
    const int32_t F = Insp::kOutcomeFail;
    // The run state goes first: state 2 gives 6 although the count reason 1000 alone would give 3,
    // and state 1 gives 1 even for a pass. Reasons matter for kInspFail but not for the two error
    // outcomes. Of the reasons, 1000 on the count gives 3 and 1010 on the compare gives 5; the
    // others tried here end in the general 1.
    const Case cases[] = {
        {"passed", 0, kInspPass, P, 0, P, 0, 0},
        {"state 2", 2, kInspFail, F, 1000, P, 0, 6},
        {"state 1, passed", 1, kInspPass, P, 0, P, 0, 1},
        {"unexpected error", 0, kInspUnexpectedError, F, 1000, P, 0, 1},
        {"expected error", 0, kInspExpectedError, F, 1000, P, 0, 1},
        {"too few codes", 0, kInspFail, F, 1000, P, 0, 3},
        {"too few beats unequal data", 0, kInspFail, F, 1000, F, 1010, 3},
        {"too many codes", 0, kInspFail, F, 1001, P, 0, 1},
        {"data not equal", 0, kInspFail, P, 0, F, 1010, 5},
        {"compare not executed", 0, kInspFail, P, 0, F, 2000, 1},
    };
    // Each round sets every input anew, so the cases do not depend on their order.
    for (const Case& c : cases) {
        buffer->runState = c.state;
        in.InspectionOutcome = c.outcome;
        count->myResultOutcome = c.countOutcome;
        count->myResultOutcomeReason = c.countReason;
        compare->myResultOutcome = c.compareOutcome;
        compare->myResultOutcomeReason = c.compareReason;
        EXPECT_EQ(GetInspBufResultCode(*buffer), c.code) << c.what;
    }
    // Without both conditions of the Barcode tool only the failure is known.
    buffer->runState = 0;
    in.InspectionOutcome = kInspFail;
    count->myResultOutcome = F;
    count->myResultOutcomeReason = 1000;
    // With the compare condition present, the same count result gave 3 in the table; once it is
    // gone the code drops to 1.
    in.getTestTool(kTheTestToolName)->deleteCondition(compare);
    EXPECT_EQ(GetInspBufResultCode(*buffer), 1);
    in.getTestTool(kTheTestToolName)->deleteCondition(count);
    EXPECT_EQ(GetInspBufResultCode(*buffer), 1);
}

// A copy that does not fit is reported and nothing after it is taken.
TEST_F(InspBufTest, AFailedCloneReturnsItsCodeAndCopiesNothingMore) {
    // Made while the other product line is in force, so that its heap takes the extra conditions
    // that the small buffer cannot.
    auto source = std::make_unique<InspBuf>();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GetDemoMgr().getInspection(4, source->inspection));
    testing::internal::GetCapturedStdout();
    // Four more compare strings of about 15 KB outgrow the barcode line's
    // 48 KB heap.
    Insp::TestTool* test = source->inspection.getTestTool(kTheTestToolName);
    // Four strings of about 15 KB come to some 60 KB, more than the 48 KB of the target even
    // before the demo's own tools.
    for (int32_t i = 0; i < 4; ++i)
        ASSERT_EQ(test->createConditionAfter(test->lastCondition, Insp::kStringCondition), 0);
    source->settings.SetSensorName(u"Source");
    // The place of this switch matters: source is already built and filled, and small, made next,
    // gets the barcode line's heap.
    emptyInspectionList(kBarcodeProductLine, Edition::Marq);
    auto small = std::make_unique<InspBuf>();
    testing::internal::CaptureStdout();
    const int32_t code = small->CloneFrom(*source, kCopyEverything);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(code, 0);
    // The message must carry the very code that was returned, so the two cannot drift apart.
    EXPECT_NE(printed.find("Error " + std::to_string(code) +
                           " while cloning inspection within a ParentBuf\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(std::u16string(small->settings.SensorName), u"Source")
        << "the settings of a copy that failed are not taken";
}

} // namespace
