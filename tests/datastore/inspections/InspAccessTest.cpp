/*
 * Exercises the inspection access functions on the global inspection list and compares their
 * return codes, the stored data and the recorded hooks with fixed expectations. The fixture
 * rebuilds the list before a test, with Other in slot 2 and Cap in slot 4; a null name in a call
 * stands for the running inspection, which is Cap unless a test moves or selects another. The
 * recording hooks turn locks, errors and log entries into text, so one comparison checks both what
 * was reported and whether it happened inside the lock. Taking the trace empties it, so a test
 * takes it after a group of calls to judge that group alone. Many tests are tables whose rows run
 * in order, some of them building on the state the row before left behind.
 */
#include "datastore/inspections/InspAccess.h"

#include "datastore/inspections/HomeMessageBox.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestCondition.h"
#include "inspection/TestTool.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "vision/paths/LinearPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The two contexts differ so that a setter passing them on in the wrong order shows up when ctxA
// and ctxB are compared.
constexpr int32_t kA = 7;
constexpr int32_t kB = 9;
constexpr int32_t kSlot = 4; // of the inspection the calls name

// Gives both corners as text, so IntBox(0, 0, 751, 479) becomes "0,0-751,479" and a failed
// comparison prints readable numbers. The second corner belongs to the window: a frame 752 wide
// ends at x 751.
std::string box(const VC::IntBox& b) {
    return std::to_string(b.p0.x) + "," + std::to_string(b.p0.y) + "-" + std::to_string(b.p1.x) +
           "," + std::to_string(b.p1.y);
}

// Follows the next links from firstTool, so the result shows the order of the tools as well as
// their presence. An inspection without tools gives an empty vector.
std::vector<std::string> toolNames(const Inspection& inspection) {
    std::vector<std::string> names;
    for (const Insp::Tool* t = inspection.firstTool; t != nullptr; t = t->next)
        names.push_back(narrow(t->name));
    return names;
}

// Shared ground for the tests: two stored inspections, so that a call can be checked both for
// changing the one it names and for leaving the other alone.
class InspAccessTest : public ::testing::Test {
protected:
    // Starts from an empty list and ends by discarding what storing the inspections may have
    // recorded, so a test's first trace holds its own calls only. One test also calls this
    // directly to start afresh for each table row.
    void SetUp() override {
        emptyInspectionList();
        other = storeInspection(u"Other", 2);
        inspection = storeInspection(u"Cap", kSlot);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(inspection, nullptr);
        hooks.take();
    }
    void TearDown() override {
        // The list, the message box callback and the edition outlive the fixture object, so they
        // are put back here; otherwise a test that changed one of them would affect the next.
        GetInspectionList().Clear();
        SetHomeMessageBox(nullptr);
        SetEdition(Edition::Marq);
    }

    // The running inspection with the tools of the types, named T0, T1 ...
    void giveTools(std::initializer_list<int32_t> types) {
        // Counts the tools other than the Test tool. The types Locate, Area, Test give T0, T1 and
        // "The Test Tool", so the numbers have no gap wherever the Test tool stands.
        int32_t n = 0;
        for (int32_t type : types) {
            // The Test tool gets the same name that FindTestTool gives the one it makes. Copying
            // the characters one by one into UTF-16 works because these names are plain ASCII.
            const std::string name =
                type == Insp::kTestTool ? "The Test Tool" : "T" + std::to_string(n++);
            ASSERT_NE(
                appendTool(*inspection, type, std::u16string(name.begin(), name.end()).c_str()),
                nullptr);
        }
    }

    // take() returns the trace and clears it together with contexts, so a test has to look at
    // contexts before it takes the trace. Log entries add a context; errors and locks do not.
    RecordingSettingsHooks hooks;
    // Points into the global list and is not owned here. Clear() ends its use: no test reads it
    // afterwards without storing the inspection again.
    Inspection* inspection = nullptr;
    Inspection* other = nullptr;
};

// One setter call: its answer, the hooks in order, and what is stored.
struct SetterCase {
    const char* what;
    // Held as a function so that the call runs inside the loop, after the trace has been emptied,
    // and not while the table is being built.
    std::function<int32_t()> call;
    int32_t result;
    Trace trace;
    // Reads one field as a double, which holds the integer and float values used here exactly, so
    // one table can cover fields of different types and compare with EXPECT_EQ.
    std::function<double(const Inspection&)> stored;
    double storedAfter;
};

// The traces show the order of the checks: a value out of range is refused before the lock is
// taken, while a missing name is found out under the lock and its error lies between lock and
// unlock.
TEST_F(InspAccessTest, CaptureSettersCheckStoreAndLog) {
    auto gain = [](const Inspection& i) { return i.Gain; };
    auto exposure = [](const Inspection& i) { return i.Exposure; };
    auto timeout = [](const Inspection& i) { return i.InspectionTimeout; };
    // Starting values that differ from those the refused rows pass in, so a setter that stored
    // before checking would be noticed: after the refused gain of 101 the field must still read
    // 30.
    inspection->Gain = 30;
    inspection->Exposure = 500;
    inspection->InspectionTimeout = 900.0f;
    // The rows sit on the limits: gain 0 and 100 pass while -1 and 101 fail, exposure 1048533
    // passes and 1048534 fails, time-out 10 passes and 9.5 fails. Order matters: the row with the
    // missing name expects a gain of 0 because the row before stored it.
    const SetterCase cases[] = {
        {"gain 101", [] { return InspSetGain(101, kA, nullptr, kB); }, 3, {"error 15"}, gain, 30},
        {"gain -1", [] { return InspSetGain(-1, kA, nullptr, kB); }, 3, {"error 15"}, gain, 30},
        {"gain 100",
         [] { return InspSetGain(100, kA, nullptr, kB); },
         0,
         {"lock", "int 1004=100 locked", "unlock"},
         gain,
         100},
        {"gain by name",
         [] { return InspSetGain(0, kA, u"Cap", kB); },
         0,
         {"lock", "int 1004=0 locked", "unlock"},
         gain,
         0},
        {"gain of a missing name",
         [] { return InspSetGain(5, kA, u"Nobody", kB); },
         2,
         {"lock", "error 15", "unlock"},
         gain,
         0},
        {"exposure above the longest",
         [] { return InspSetExposure(1048534, kA, nullptr, kB); },
         3,
         {"error 17"},
         exposure,
         500},
        {"exposure the longest",
         [] { return InspSetExposure(1048533, kA, nullptr, kB); },
         0,
         {"lock", "int 1005=1048533 locked", "unlock"},
         exposure,
         1048533},
        {"time-out 9.5",
         [] { return InspSetTimeout(9.5f, kA, nullptr, kB); },
         3,
         {"error 106"},
         timeout,
         900},
        {"time-out 120001",
         [] { return InspSetTimeout(120001.0f, kA, nullptr, kB); },
         3,
         {"error 106"},
         timeout,
         900},
        {"time-out 10",
         [] { return InspSetTimeout(10.0f, kA, nullptr, kB); },
         0,
         {"lock", "int 1039=10 locked", "unlock"},
         timeout,
         10},
    };
    for (const SetterCase& c : cases) {
        hooks.take();
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(c.stored(*inspection), c.storedAfter) << c.what;
        // A refused call logs nothing and leaves contexts empty, so this loop then checks nothing;
        // the trace comparison below is what proves that no entry was made. It has to stay ahead
        // of take(), which clears the contexts.
        for (const RecordingSettingsHooks::Context& context : hooks.contexts) {
            EXPECT_EQ(context.ctxA, kA) << c.what;
            EXPECT_EQ(context.ctxB, kB) << c.what;
            EXPECT_EQ(context.inspection, kSlot) << c.what;
        }
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
    }
    EXPECT_EQ(other->Gain, GetInspectionDefaults().gain.value) << "only the named one changed";
}

// A getter that meets a stored value out of range reports it and hands back the default, but does
// not repair the field. The imager window getter differs: it writes its correction back.
TEST_F(InspAccessTest, CaptureGettersHandBackDefaultsAndKeepWhatIsStored) {
    // Written straight into the fields, since the setters would refuse them: 5 lies below the
    // shortest time-out of 10 and 101 above the highest gain of 100. The exposure of 64 is valid
    // and comes back unchanged.
    inspection->InspectionTimeout = 5.0f;
    inspection->Gain = 101;
    inspection->Exposure = 64;
    float ms = 0;
    EXPECT_EQ(InspGetTimeout(ms, nullptr), kInspAccessInvalidValue);
    EXPECT_EQ(ms, 2000.0f);
    EXPECT_EQ(inspection->InspectionTimeout, 5.0f) << "stays as stored";
    int32_t gain = 0;
    EXPECT_EQ(InspGetGain(gain, nullptr), kInspAccessInvalidValue);
    EXPECT_EQ(gain, 20);
    EXPECT_EQ(inspection->Gain, 101);
    int32_t exposure = 0;
    EXPECT_EQ(InspGetExposure(exposure, nullptr), kInspAccessOk);
    EXPECT_EQ(exposure, 64);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 105", "unlock", "lock", "error 14", "unlock",
                                   "lock", "unlock"}));

    GetInspectionList().Clear();
    // Set to a value that is not the default, so that the 2000 below can only come from the call
    // itself.
    exposure = 1;
    EXPECT_EQ(InspGetExposure(exposure, nullptr), kInspAccessNoInspection);
    EXPECT_EQ(exposure, 2000) << "the default also when the lookup fails";
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 16", "unlock"}));
}

TEST_F(InspAccessTest, NamesAndRenaming) {
    // Begins with other text so that a getter that wrote nothing would be noticed.
    char16_t name[kInspNameUnits] = u"junk";
    EXPECT_EQ(InspGetName(name, nullptr), kInspAccessOk);
    EXPECT_EQ(narrow(name), "Cap");
    EXPECT_EQ(InspGetNameBySlotA(name, 2), kInspAccessOk);
    EXPECT_EQ(narrow(name), "Other");
    EXPECT_EQ(InspGetNameBySlot(name, 3), kInspAccessBadArgument);
    EXPECT_EQ(narrow(name), "") << "emptied";
    EXPECT_EQ(InspGetNameA(name, u"Nobody"), kInspAccessNoInspection);
    // Four calls, three groups: the read by null name locks, the successful read of slot 2 leaves
    // no trace, the empty slot 3 reports its error without a lock, and the unknown name reports it
    // under the lock.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "error 2", "lock", "error 2", "unlock"}));

    // Renaming logs the new name. From here on the inspection answers to "Seal", which is why the
    // later lookup of "Cap" fails.
    EXPECT_EQ(InspRename(u"Seal", kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "text 1765 'Seal' locked", "unlock"}));
    EXPECT_EQ(narrow(inspection->InspName), "Seal");
    EXPECT_EQ(InspRename(u"", kA, nullptr, kB), kInspAccessRefused);
    EXPECT_EQ(InspRename(u"X", kA, u"Cap", kB), kInspAccessRefused) << "renamed already";
    EXPECT_EQ(InspRename(u"oTHER", kA, nullptr, kB), kInspAccessBadArgument) << "in use";
    // All three refusals report the same error under the lock; the return code alone tells a name
    // in use from the empty name and the failed lookup.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 2", "unlock", "lock", "error 2", "unlock", "lock",
                                   "error 2", "unlock"}));
    EXPECT_EQ(narrow(inspection->InspName), "Seal");
    // An inspection's own name does not count as in use, so changing only its letter case succeeds
    // although the comparison ignores case.
    EXPECT_EQ(InspRename(u"SEAL", kA, nullptr, kB), kInspAccessOk) << "its own name";
    EXPECT_EQ(narrow(inspection->InspName), "SEAL");

    GetInspectionList().Clear();
    EXPECT_EQ(InspGetName(name, nullptr), kInspAccessNoInspection);
}

TEST_F(InspAccessTest, NameUniquenessIgnoresLetterCase) {
    struct Case {
        const char16_t* name;
        bool unique;
    };
    // Whole names are compared: "Caps" and "Ca" are free although "Cap" is stored. A null name
    // counts as not unique, so a caller that goes by this answer treats it as unusable.
    const Case cases[] = {
        {u"Cap", false}, {u"cAP", false},  {u"OTHER", false},        {u"Caps", true},
        {u"Ca", true},   {nullptr, false}, {u"\u00c9t\u00e9", true},
    };
    // Stored for the check of accented letters only. The name goes back to "Cap" before the table
    // runs, which is why the table's last row finds the accented name free.
    inspection->setName(u"\u00e9t\u00e9");
    EXPECT_FALSE(InspIsNameUnique(u"\u00c9T\u00c9")) << "Latin-1 letters fold too";
    ASSERT_EQ(inspection->setName(u"Cap"), kInspOk);
    for (const Case& c : cases)
        EXPECT_EQ(InspIsNameUnique(c.name), c.unique) << (c.name ? narrow(c.name) : "null");
    GetInspectionList().Clear();
    EXPECT_TRUE(InspIsNameUnique(u"Cap")) << "nothing stored";
}

TEST_F(InspAccessTest, SlotsAreCheckedAndLoggedWithTheName) {
    // 31 and 0 fall outside the slot range and are refused without a lock. Slot 2 is in range, and
    // that it is taken is found out under the lock, so the third error has lock and unlock around
    // it.
    EXPECT_EQ(InspSetSlot(31, kA, nullptr, kB), kInspAccessInvalidValue);
    EXPECT_EQ(InspSetSlot(0, kA, nullptr, kB), kInspAccessInvalidValue);
    EXPECT_EQ(InspSetSlot(2, kA, nullptr, kB), kInspAccessInvalidValue) << "used by Other";
    EXPECT_EQ(hooks.take(), (Trace{"error 140", "error 140", "lock", "error 140", "unlock"}));
    EXPECT_EQ(inspection->InspNum, kSlot);

    EXPECT_EQ(InspSetSlot(17, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(inspection->InspNum, 17);
    ASSERT_EQ(hooks.contexts.size(), 1u);
    EXPECT_EQ(hooks.contexts[0].ctxA, kA);
    EXPECT_EQ(hooks.contexts[0].inspection, 17) << "the new number";
    EXPECT_EQ(hooks.take(), (Trace{"lock", "text 1041 'Cap=17' locked", "unlock"}));

    // The text holds 31 units: a longer one is cut.
    ASSERT_EQ(inspection->setName(u"abcdefghijklmnopqrstuvwxyz0"), kInspOk);
    // The name has 27 units; with "=25" the text comes to 30 and fits whole.
    EXPECT_EQ(InspSetSlot(25, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1041 'abcdefghijklmnopqrstuvwxyz0=25' locked", "unlock"}));
    ASSERT_EQ(inspection->setName(u"abcdefghijklmnopqrstuvwxyz0123"), kInspOk);
    // The name now has 30 units, so the equals sign is the 31st and the slot number is lost from
    // the log text. The slot is still set and the call succeeds.
    EXPECT_EQ(InspSetSlot(26, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1041 'abcdefghijklmnopqrstuvwxyz0123=' locked", "unlock"}));
}

TEST_F(InspAccessTest, SwapSlotsExchangesTheNumbers) {
    // An empty slot is discovered under the lock, a number above the range before it, as the two
    // differently placed errors in the trace show.
    EXPECT_EQ(InspSwapSlots(2, 5), kInspAccessInvalidValue) << "5 is empty";
    EXPECT_EQ(InspSwapSlots(2, 31), kInspAccessInvalidValue);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 141", "unlock", "error 141"}));

    EXPECT_EQ(InspSwapSlots(2, kSlot), kInspAccessOk);
    EXPECT_EQ(other->InspNum, kSlot);
    EXPECT_EQ(inspection->InspNum, 2);
    ASSERT_EQ(hooks.contexts.size(), 2u);
    for (const RecordingSettingsHooks::Context& c : hooks.contexts) {
        // The swap takes no contexts from its caller; both entries carry the fixed pair 1 and 1.
        EXPECT_EQ(c.ctxA, 1);
        EXPECT_EQ(c.ctxB, 1);
    }
    // Both entries lie within a single lock, so the exchange is one step to anyone who takes the
    // lock. The inspection from the first argument comes first, and each is logged with the number
    // it has now: Other went from 2 to 4.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1041 'Other=4' locked", "text 1041 'Cap=2' locked", "unlock"}));
}

TEST_F(InspAccessTest, ThirdCounterBySlot) {
    EXPECT_EQ(InspSetThirdCounterBySlot(42, kSlot), kInspAccessOk);
    uint32_t value = 0;
    EXPECT_EQ(InspGetThirdCounterBySlot(value, kSlot), kInspAccessOk);
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(inspection->thirdCount, 42u);
    EXPECT_EQ(InspGetThirdCounterBySlot(value, 9), kInspAccessBadArgument);
    // The empty trace covers the failed read of slot 9 as well: the return code is its only sign,
    // as no error is reported.
    EXPECT_EQ(hooks.take(), Trace{}) << "no lock";
}

TEST_F(InspAccessTest, ValidImagerWindowsByResolution) {
    struct Case {
        VC::IntBox box;
        bool full;
        bool valid;
    };
    // Both corners belong to the window, so 751,479 is the last valid corner at full resolution
    // and 375,239 at half. A single pixel, 5,5-5,5, is valid; corners in the wrong order, such as
    // x from 6 to 5, and negative coordinates are not.
    const Case cases[] = {
        {VC::IntBox(0, 0, 751, 479), true, true},   {VC::IntBox(0, 0, 752, 479), true, false},
        {VC::IntBox(0, 0, 751, 480), true, false},  {VC::IntBox(0, 0, 375, 239), false, true},
        {VC::IntBox(0, 0, 400, 239), false, false}, {VC::IntBox(5, 5, 5, 5), false, true},
        {VC::IntBox(6, 5, 5, 9), true, false},      {VC::IntBox(-1, 0, 5, 9), true, false},
        {VC::IntBox(0, 9, 5, 8), true, false},
    };
    for (const Case& c : cases) {
        // The answer packs two facts: one bit says whether the window is valid, the other, 0x100,
        // repeats the resolution it was judged by and is set for invalid windows too. Callers must
        // mask it; a nonzero answer alone does not mean valid.
        const int32_t answer = IsValidImagerWindow(c.box, c.full);
        EXPECT_EQ((answer & kWindowAnswerBit) != 0, c.valid) << box(c.box);
        EXPECT_EQ(answer & kWindowFullResolutionBit, c.full ? 0x100 : 0) << box(c.box);
    }
}

// An invalid stored window is handed back as the full frame and stored so,
// through the setter's store (event 1006, contexts 0 and 1), in the
// inspection asked about only; the next get finds it valid.
TEST_F(InspAccessTest, ImagerWindowGetterStoresTheFullFrameInTheAskedInspection) {
    struct Case {
        const char* what;
        std::function<int32_t(VC::IntBox&)> get;
        int32_t resolution;
        VC::IntBox stored;
        Inspection* asked;
        Inspection* left;
        std::string fullFrame;
        Trace trace;
        // The second get must leave this shorter trace: no event and no error, as there is nothing
        // left to correct.
        Trace traceOnceValid;
    };
    // In the locked row the correction takes the lock a second time inside the getter's own, so
    // the lock has to allow nesting. The error follows the inner unlock. The unlocked row still
    // locks around the store, but reports its error outside any lock.
    const Case cases[] = {
        {"the running one by a null name, locked",
         [](VC::IntBox& b) { return InspGetImagerWindow(b, nullptr, true); }, kHalfResolution,
         VC::IntBox(0, 0, 400, 239), inspection, other, "0,0-375,239",
         {"lock", "lock", "event 1006 locked", "unlock", "error 18", "unlock"},
         {"lock", "unlock"}},
        {"another one by its slot, unlocked",
         [](VC::IntBox& b) { return InspGetImagerWindowBySlot(b, 2, false); }, kFullResolution,
         VC::IntBox(0, 0, 752, 479), other, inspection, "0,0-751,479",
         {"lock", "event 1006 locked", "unlock", "error 18"},
         {}},
    };
    for (const Case& c : cases) {
        c.asked->setResolution(c.resolution, false);
        // Written after the resolution so that the row's window is what the getter meets. At half
        // resolution x 400 lies past 375, at full resolution 752 lies past 751.
        c.asked->FOV = c.stored;
        // In the second row this inspection is still at half resolution from the first, where x
        // 380 lies past the last column, 375. A getter that corrected the wrong inspection would
        // therefore change this window and be caught.
        c.left->FOV = VC::IntBox(1, 2, 380, 239);
        hooks.take();
        VC::IntBox window;
        EXPECT_EQ(c.get(window), kInspAccessInvalidValue) << c.what;
        EXPECT_EQ(box(window), c.fullFrame) << c.what;
        ASSERT_EQ(hooks.contexts.size(), 1u) << c.what;
        EXPECT_EQ(hooks.contexts[0].ctxA, 0) << c.what;
        EXPECT_EQ(hooks.contexts[0].ctxB, 1) << c.what;
        EXPECT_EQ(hooks.contexts[0].inspection, c.asked->InspNum) << c.what;
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
        EXPECT_EQ(box(c.asked->FOV), c.fullFrame) << c.what;
        EXPECT_EQ(box(c.left->FOV), "1,2-380,239") << c.what;
        EXPECT_EQ(c.get(window), kInspAccessOk) << c.what;
        EXPECT_EQ(box(window), c.fullFrame) << c.what;
        EXPECT_EQ(hooks.take(), c.traceOnceValid) << c.what;
    }
}

TEST_F(InspAccessTest, ImagerWindowSetterRefusesAWindowOutsideTheFrame) {
    inspection->setResolution(kHalfResolution, false);
    VC::IntBox window;
    EXPECT_EQ(InspGetImagerWindowBySlot(window, 9, false), kInspAccessBadArgument);
    // The limit depends on the inspection's resolution: x 376 is one past the half frame although
    // it would fit the full one. Unlike the getter, the setter refuses such a window and does not
    // replace it with the full frame.
    EXPECT_EQ(InspSetImagerWindow(VC::IntBox(0, 0, 376, 239), kA, nullptr, kB),
              kInspAccessInvalidValue);
    EXPECT_EQ(InspSetImagerWindow(VC::IntBox(10, 20, 300, 200), kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(hooks.take(), (Trace{"error 18", "lock", "error 19", "unlock", "lock",
                                   "event 1006 locked", "unlock"}));
    EXPECT_EQ(box(inspection->FOV), "10,20-300,200");
    EXPECT_EQ(InspGetImagerWindow(window, u"Cap", false), kInspAccessOk);
    EXPECT_EQ(box(window), "10,20-300,200");
}

TEST_F(InspAccessTest, FullFrameAndDefaultWindowOfTheRunningInspection) {
    struct Case {
        const char* what;
        int32_t resolution;
        VC::IntBox fov;
        // Two bits in one number: 0x001 for a window that covers the full frame and 0x100 for full
        // resolution. A full frame at half resolution is thus 0x001, and a smaller window at full
        // resolution 0x100.
        int32_t fullFrame;
        bool isDefault;
    };
    // The default window is 640 columns wide and centred: (752 - 640) / 2 gives 56, and 56 + 639
    // gives 695. At half resolution the corners are halved to 28 and 347. The last row is a single
    // line shorter than the default and must not pass for it.
    const Case cases[] = {
        {"full frame at full", kFullResolution, VC::IntBox(0, 0, 751, 479), 0x101, false},
        {"full frame at half", kHalfResolution, VC::IntBox(0, 0, 375, 239), 0x001, false},
        {"invalid reads as the full frame", kHalfResolution, VC::IntBox(0, 0, 751, 479), 0x001,
         false},
        {"default at full", kFullResolution, VC::IntBox(56, 0, 695, 479), 0x100, true},
        {"default at half", kHalfResolution, VC::IntBox(28, 0, 347, 239), 0x000, true},
        {"other window", kFullResolution, VC::IntBox(56, 0, 695, 478), 0x100, false},
    };
    for (const Case& c : cases) {
        // The fields are set directly so that each row's pair stands exactly as written, including
        // the one whose window does not fit its resolution.
        inspection->Resolution = c.resolution;
        inspection->FOV = c.fov;
        EXPECT_EQ(InspIsImagerWindowFullFrame(false), c.fullFrame) << c.what;
        EXPECT_EQ(InspIsImagerWindowDefault(true), c.isDefault) << c.what;
    }
    VC::IntBox b;
    MakeFullFrameBox(b, kHalfResolution);
    EXPECT_EQ(box(b), "0,0-375,239");
    MakeDefaultImagerWindow(b, true);
    EXPECT_EQ(box(b), "56,0-695,479");
    GetInspectionList().Clear();
    EXPECT_EQ(InspIsImagerWindowFullFrame(false), 0) << "no running inspection";
}

TEST_F(InspAccessTest, ResolutionAndFrameSize) {
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(InspGetFrameSize(width, height, nullptr), kInspAccessOk);
    EXPECT_EQ(width, 752);
    EXPECT_EQ(height, 480);

    EXPECT_EQ(InspSetResolution(2, true, kA, nullptr, kB), kInspAccessBadArgument);
    EXPECT_EQ(InspSetResolution(-1, true, kA, nullptr, kB), kInspAccessBadArgument);
    // Chosen so that halving has to round: 100 becomes 50, while 651 and 479 become 325 and 239,
    // with the fraction dropped.
    inspection->FOV = VC::IntBox(100, 0, 651, 479);
    EXPECT_EQ(InspSetResolution(kHalfResolution, true, kA, nullptr, kB), kInspAccessOk);
    // One group for all the calls so far: reading the frame size and the two refused resolutions,
    // 2 and -1, left no lock and no error behind.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "int 1043=128 locked", "unlock"}));
    EXPECT_EQ(box(inspection->FOV), "50,0-325,239") << "rescaled";
    EXPECT_FALSE(InspIsFullResolution(nullptr));
    EXPECT_EQ(InspGetResolutionBySlot(kSlot), kHalfResolution);
    EXPECT_EQ(InspGetFrameSize(width, height, u"Cap"), kInspAccessOk);
    EXPECT_EQ(width, 376);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(InspSetResolution(kFullResolution, false, kA, u"Nobody", kB), kInspAccessBadArgument);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 160", "unlock"}));

    struct Case {
        Edition edition;
        int32_t resolution;
    };
    // When the lookup fails, the resolution getters have no error code to return, so they report
    // an error through the hooks and answer with a resolution that depends on the edition: full
    // for Marq, half for Tolv.
    for (const Case& c :
         {Case{Edition::Marq, kFullResolution}, Case{Edition::Tolv, kHalfResolution}}) {
        SetEdition(c.edition);
        EXPECT_EQ(InspGetResolution(u"Nobody"), c.resolution);
        EXPECT_EQ(InspGetResolutionBySlot(30), c.resolution);
        EXPECT_EQ(hooks.take(), (Trace{"error 159", "error 159"}));
    }
}

// The lookup has a side effect: an inspection without a Test tool gets one appended, set to the
// And operation and entered as its PassFailTool. Calling it again returns the same tool, so
// callers may repeat it freely.
TEST_F(InspAccessTest, FindTestToolMakesTheMissingPassFailTool) {
    giveTools({Insp::kAreaTool});
    Insp::Tool* tool = nullptr;
    ASSERT_EQ(FindTestTool(inspection, tool), kInspAccessOk);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool, inspection->lastTool) << "at the tail";
    EXPECT_EQ(narrow(tool->name), "The Test Tool");
    EXPECT_EQ(tool->getToolType(), Insp::kTestTool);
    EXPECT_EQ(inspection->PassFailTool, tool);
    EXPECT_EQ(static_cast<Insp::TestTool*>(tool)->myParamLogicalOperation, Insp::kOperationAnd);

    Insp::Tool* again = nullptr;
    ASSERT_EQ(FindTestTool(inspection, again), kInspAccessOk);
    EXPECT_EQ(again, tool) << "found, not made twice";
    EXPECT_EQ(FindTestTool(nullptr, again), kInspAccessRefused);
    EXPECT_EQ(hooks.take(), (Trace{"error 5"}));
}

TEST_F(InspAccessTest, RenameToolKeepsNamesUnique) {
    giveTools({Insp::kAreaTool, Insp::kBlemishTool, Insp::kTestTool});
    EXPECT_EQ(InspRenameTool(u"T0", u"T1", nullptr), kInspAccessBadArgument) << "T1 is taken";
    EXPECT_EQ(InspRenameTool(u"T7", u"T8", nullptr), kInspAccessRefused);
    // Equal names are accepted before any lookup: T7 does not exist, yet the call succeeds and
    // takes no lock. Success here does not prove that the tool is there.
    EXPECT_EQ(InspRenameTool(u"T7", u"T7", nullptr), kInspAccessOk) << "same name, at once";
    EXPECT_EQ(InspRenameTool(nullptr, u"T7", nullptr), kInspAccessBadArgument);
    // Four calls but two groups: the taken name unlocks without an error, the missing tool reports
    // error 154, and the equal names and the null name return before the lock.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "lock", "error 154", "unlock"}));
    EXPECT_EQ(toolNames(*inspection), (std::vector<std::string>{"T0", "T1", "The Test Tool"}));

    EXPECT_EQ(InspRenameTool(u"T0", u"Hole", u"Cap"), kInspAccessOk);
    // A rename makes two entries under one lock, the old name first and then the new one.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 2302 'T0' locked", "text 2303 'Hole' locked", "unlock"}));
    EXPECT_EQ(toolNames(*inspection), (std::vector<std::string>{"Hole", "T1", "The Test Tool"}));
}

TEST_F(InspAccessTest, MoveToolsWithinTheirLimits) {
    giveTools({Insp::kLocateTool, Insp::kAreaTool, Insp::kBlemishTool, Insp::kTestTool});
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        int32_t result;
        std::vector<std::string> order;
        Trace trace;
    };
    // T0 is the Locate tool, and the other tools cannot move above it or below the Test tool. A
    // blocked move and a missing tool both return 1; only the error in the trace tells them apart.
    // The row "up" undoes the row "down", so those two must stay in this order.
    const Case cases[] = {
        {"up past a Locate tool",
         [] { return InspMoveToolUp(u"T1", nullptr); },
         1,
         {"T0", "T1", "T2", "The Test Tool"},
         {"lock", "unlock"}},
        {"down past the Test tool",
         [] { return InspMoveToolDown(u"T2", nullptr); },
         1,
         {"T0", "T1", "T2", "The Test Tool"},
         {"lock", "unlock"}},
        {"down",
         [] { return InspMoveToolDown(u"T1", nullptr); },
         0,
         {"T0", "T2", "T1", "The Test Tool"},
         {"lock", "text 2305 'T1' locked", "unlock"}},
        {"up",
         [] { return InspMoveToolUp(u"T1", u"Cap"); },
         0,
         {"T0", "T1", "T2", "The Test Tool"},
         {"lock", "text 2304 'T1' locked", "unlock"}},
        {"up, missing",
         [] { return InspMoveToolUp(u"T9", nullptr); },
         1,
         {"T0", "T1", "T2", "The Test Tool"},
         {"lock", "error 155", "unlock"}},
        {"down, missing",
         [] { return InspMoveToolDown(u"T9", nullptr); },
         1,
         {"T0", "T1", "T2", "The Test Tool"},
         {"lock", "error 156", "unlock"}},
    };
    for (const Case& c : cases) {
        hooks.take();
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(toolNames(*inspection), c.order) << c.what;
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
    }
}

TEST_F(InspAccessTest, DeleteToolTakesItsConditionsAndOptionallyTheLocateTools) {
    Insp::Tool* locate1 = appendTool(*inspection, Insp::kLocateTool, u"The Locate1 Tool");
    Insp::Tool* locate2 = appendTool(*inspection, Insp::kLocateTool, u"The Locate2 Tool");
    Insp::Tool* area = appendTool(*inspection, Insp::kAreaTool, u"Area1");
    auto* anchored =
        static_cast<Insp::SpatialTool*>(appendTool(*inspection, Insp::kAreaTool, u"Area2"));
    // Makes the Test tool at the tail, after the tools it will judge; it is needed here to hold a
    // condition on Area1.
    Insp::Tool* testTool = nullptr;
    ASSERT_EQ(FindTestTool(inspection, testTool), kInspAccessOk);
    auto* test = static_cast<Insp::TestTool*>(testTool);
    Insp::TestCondition* condition = nullptr;
    ASSERT_EQ(test->createConditionAtHead(Insp::kIntegerRangeCondition, &condition), 0);
    condition->setSourceTool(area);
    // Two chains of dependence: Locate2 hangs on Locate1 and Area2 on Area1. A tool that another
    // is anchored to cannot be deleted by itself.
    ASSERT_EQ(static_cast<Insp::SpatialTool*>(locate2)->setAnchorTool(locate1), 0);
    ASSERT_EQ(anchored->setAnchorTool(area), 0);

    EXPECT_EQ(InspDeleteTool(u"The Locate1 Tool", false, nullptr), kInspAccessRefused)
        << "Locate2 is anchored to it";
    EXPECT_EQ(InspDeleteTool(u"Area1", false, nullptr), kInspAccessRefused)
        << "Area2 is anchored to it";
    // The refusal must come before anything is removed; if the conditions went first, a refused
    // deletion would leave the tool without its check.
    EXPECT_EQ(test->getCondition(area), condition) << "kept with the refused tool";
    EXPECT_EQ(InspDeleteTool(u"Nothing", false, nullptr), kInspAccessRefused);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 152", "unlock", "lock", "error 152", "unlock",
                                   "lock", "error 152", "unlock"}));

    // Frees Area1 from its last dependent so that the next deletion can go through.
    anchored->setAnchorTool(nullptr);
    // With true, both Locate tools go too, even though Locate1 was refused on its own above. The
    // log names Area1 alone, so the removal of the Locate tools leaves no entry.
    EXPECT_EQ(InspDeleteTool(u"Area1", true, nullptr), kInspAccessOk);
    ASSERT_EQ(hooks.contexts.size(), 1u);
    EXPECT_EQ(hooks.contexts[0].ctxA, 1);
    EXPECT_EQ(hooks.contexts[0].ctxB, 1);
    EXPECT_EQ(hooks.contexts[0].inspection, kSlot);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "text 2301 'Area1' locked", "unlock"}));
    EXPECT_EQ(toolNames(*inspection), (std::vector<std::string>{"Area2", "The Test Tool"}));
    EXPECT_EQ(test->firstCondition, nullptr) << "the Area tool's condition went with it";
}

TEST_F(InspAccessTest, FirstSensorToolKinds) {
    EXPECT_FALSE(InspFirstSensorToolIsAreaOrBlemish(inspection)) << "no tools";
    // Locate tools are skipped: the first tool that counts is the Blemish tool. In the second list
    // the Match tool comes first and decides the answer, although an Area tool follows it.
    giveTools({Insp::kLocateTool, Insp::kBlemishTool, Insp::kMatchTool});
    EXPECT_TRUE(InspFirstSensorToolIsAreaOrBlemish(inspection));
    inspection->removeAllTools();
    giveTools({Insp::kMatchTool, Insp::kAreaTool});
    EXPECT_FALSE(InspFirstSensorToolIsAreaOrBlemish(inspection));
    EXPECT_FALSE(InspFirstSensorToolIsAreaOrBlemish(nullptr));
}

struct MessageBoxCall {
    uint16_t title;
    uint16_t text;
};
// The callbacks capture nothing and report through this global. It keeps its contents between
// tests, so a test has to clear it before it counts boxes.
std::vector<MessageBoxCall> gBoxes;

TEST_F(InspAccessTest, ConfirmDeletableRefusesTheRunningAndStartupInspections) {
    gBoxes.clear();
    SetHomeMessageBox([](uint16_t title, uint16_t text) { gBoxes.push_back({title, text}); });
    ASSERT_NE(storeInspection(u"Third", 6), nullptr);
    // Names the running inspection explicitly, as a third one has just been stored. Slot 4 is now
    // running, slot 2 is the start-up one and slot 6 is neither, which gives one slot for each
    // answer.
    ASSERT_EQ(GetInspectionList().SelectRunningBySlot(kSlot), kInspAccessOk);
    ASSERT_EQ(DevSettingsSetStartupInspection(2, 0, 1), 0);

    EXPECT_FALSE(ConfirmInspectionDeletable(kSlot, 1)) << "running";
    EXPECT_FALSE(ConfirmInspectionDeletable(2, 1)) << "start-up";
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_EQ(gBoxes[0].title, 543);
    EXPECT_EQ(gBoxes[0].text, 544);
    EXPECT_EQ(gBoxes[1].title, 543);
    EXPECT_EQ(gBoxes[1].text, 545);
    EXPECT_TRUE(ConfirmInspectionDeletable(6, 1));
    // With three inspections stored, a second argument of 3 is refused even for slot 6, which was
    // deletable a moment ago. No box is shown for it, so the number of boxes stays at two.
    EXPECT_FALSE(ConfirmInspectionDeletable(6, 3)) << "the count equals the stored number";
    EXPECT_EQ(gBoxes.size(), 2u);
}

TEST_F(InspAccessTest, ConfirmDeletableRefusesTheSecondSelectionSilently) {
    gBoxes.clear();
    SetHomeMessageBox([](uint16_t title, uint16_t text) { gBoxes.push_back({title, text}); });
    ASSERT_NE(storeInspection(u"Third", 6), nullptr);
    ASSERT_EQ(GetInspectionList().SelectRunningBySlot(kSlot), kInspAccessOk);
    // Start-up and running inspection share slot 4 here, which leaves the second selection as the
    // only possible reason for refusing slot 6, and slot 2 free of any.
    ASSERT_EQ(DevSettingsSetStartupInspection(kSlot, 0, 1), 0);
    ASSERT_EQ(GetInspectionList().SetSecondaryBySlot(6), kInspAccessOk);

    EXPECT_FALSE(ConfirmInspectionDeletable(6, 1)) << "the store would refuse to delete it";
    EXPECT_TRUE(ConfirmInspectionDeletable(2, 1));
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_NE(GetInspectionList().DeleteBySlot(6), kInspAccessOk) << "what the check stands for";
}

TEST_F(InspAccessTest, TheStartupSlotFollowsItsInspection) {
    // The start-up setting is stored as a slot number, so it has to be rewritten when its
    // inspection changes slot. With start-up on 4, swapping 4 and 2 must leave it at 2; a start-up
    // inspection on slot 6 is not touched by that swap.
    struct Case {
        const char* what;
        int32_t startup;
        bool swap; // else the running inspection (slot 4) moves to slot 9
        int32_t expected;
    } cases[] = {
        {"swap: start-up on the first slot", kSlot, true, 2},
        {"swap: start-up on the second slot", 2, true, kSlot},
        {"swap: start-up elsewhere", 6, true, 6},
        {"move: start-up on the moved inspection", kSlot, false, 9},
        {"move: start-up on another inspection", 2, false, 2},
    };
    for (const Case& c : cases) {
        // The row before has moved inspections between slots, so slots 2 and 4 are filled afresh.
        // This also renews the inspection pointers.
        SetUp();
        ASSERT_NE(storeInspection(u"Third", 6), nullptr);
        ASSERT_EQ(GetInspectionList().SelectRunningBySlot(kSlot), kInspAccessOk);
        ASSERT_EQ(DevSettingsSetStartupInspection(c.startup, 0, 1), 0);
        // Taken before the move. Swapping changes the numbers in the objects and leaves the
        // objects where they are, so an equal pointer afterwards proves that the setting still
        // leads to the same inspection.
        const Inspection* before = GetInspectionList().FindBySlot(c.startup);

        EXPECT_EQ(c.swap ? InspSwapSlots(kSlot, 2) : InspSetSlot(9, kA, nullptr, kB),
                  kInspAccessOk)
            << c.what;
        int32_t startup = 0;
        DevSettingsGetStartupInspection(startup);
        EXPECT_EQ(startup, c.expected) << c.what;
        EXPECT_EQ(GetInspectionList().FindBySlot(startup), before) << c.what << ": same inspection";
    }
}

TEST_F(InspAccessTest, AddToolRefusalsComeBackAsTheyAre) {
    ASSERT_NE(appendTool(*inspection, Insp::kBarcodeTool, u"Marq"), nullptr);
    EXPECT_EQ(InspAddTool(Insp::kSortTool, nullptr), kInspAccessRefused) << "no memory left";
    EXPECT_EQ(InspAddTool(Insp::kLocateTool, nullptr), kInspAccessBadArgument);
    EXPECT_EQ(InspAddTool(Insp::kAreaTool, u"Nobody"), kInspAccessBadArgument);
    // The codes differ, but none of the three refusals reports an error through the hooks; the
    // caller learns the reason from the return code alone.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "lock", "unlock", "lock", "unlock"}));
    EXPECT_EQ(toolNames(*inspection), (std::vector<std::string>{"Marq"}));
}

TEST_F(InspAccessTest, AddToolLogsTheToolBeforeTheTestTool) {
    giveTools({Insp::kAreaTool, Insp::kTestTool});
    EXPECT_EQ(InspAddTool(Insp::kBlemishTool, u"Cap"), kInspAccessOk);
    // A new tool goes in ahead of the Test tool, which stays last, so it is found one step before
    // the tail. Its name is chosen by the call, so the test reads it back instead of expecting a
    // fixed one.
    ASSERT_NE(inspection->lastTool->previous, nullptr);
    const std::string added = narrow(inspection->lastTool->previous->name);
    const Trace trace = hooks.take();
    EXPECT_EQ(trace.front(), "lock");
    EXPECT_EQ(trace.back(), "unlock");
    // Only this entry and the enclosing lock are pinned down; it must name the added tool, not the
    // Test tool at the tail, and appear once.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "text 2300 '" + added + "' locked"), 1)
        << "the tool standing before the Test tool";
}

// Locate tools as the tool access functions make them: Locate2 anchored to
// Locate1, both ahead of an Area tool.
void giveLocateTools(Inspection& inspection, int32_t count, float y, int32_t sensitivity) {
    auto* first = static_cast<Insp::LocateTool*>(
        appendTool(inspection, Insp::kLocateTool, u"The Locate1 Tool"));
    // A level path at height y from x 40 to 200. The height and the sensitivity come from the
    // caller, so inspections can be given different Locate tools and a copy between them can be
    // recognised.
    first->setPath(
        VC::GenericPath(VC::LinearPath(VC::FloatPoint(40, y), VC::FloatPoint(200, y), 13, 1, 1)));
    first->setEdgeSensitivity(sensitivity);
    if (count == 2) {
        auto* second = static_cast<Insp::LocateTool*>(
            appendTool(inspection, Insp::kLocateTool, u"The Locate2 Tool"));
        // An upright path at x 160 that ends at height y, and so on the first tool's path.
        second->setPath(VC::GenericPath(
            VC::LinearPath(VC::FloatPoint(160, 30), VC::FloatPoint(160, y), 13, 1, 1)));
        second->setRelocationType(1);
    }
    appendTool(inspection, Insp::kAreaTool, u"Area1");
}

TEST_F(InspAccessTest, CopyLocateToTheFirstThreeSlots) {
    // Cap moves from 4 to 1 and Other from 2 to 3. Other has to leave slot 2 before Second can be
    // stored there; afterwards the first three slots are filled, as the copy requires.
    ASSERT_EQ(InspSetSlot(1, 0, nullptr, 1), kInspAccessOk);
    ASSERT_EQ(InspSetSlot(3, 0, u"Other", 1), kInspAccessOk);
    Inspection* second = storeInspection(u"Second", 2);
    // The running inspection is the source of the copy. The targets get other heights and a
    // sensitivity of 40 below, so the 70 found in them later can only have been copied.
    ASSERT_EQ(GetInspectionList().SelectRunningBySlot(1), kInspAccessOk);
    giveLocateTools(*inspection, 2, 120, 70);
    giveLocateTools(*other, 2, 50, 40);
    giveLocateTools(*second, 2, 60, 40);
    inspection->Gain = 61;
    inspection->FOV = VC::IntBox(5, 6, 700, 470);
    inspection->StrongThreshold = 99;
    // Puts one target at another resolution than the source, to show that the copy brings the
    // resolution along with the window; 5,6-700,470 would not fit a half frame.
    second->setResolution(kHalfResolution, false);

    EXPECT_EQ(CopyLocateToAllInspections(false), kInspAccessOk);
    for (const Inspection* target : {other, second}) {
        const std::string name = narrow(target->InspName);
        EXPECT_EQ(target->Gain, 61) << name;
        EXPECT_EQ(box(target->FOV), "5,6-700,470") << name;
        EXPECT_EQ(target->StrongThreshold, 99) << name;
        EXPECT_EQ(target->Resolution, kFullResolution) << name;
        auto* first = static_cast<const Insp::LocateTool*>(
            target->findToolByNameAndType(u"The Locate1 Tool", Insp::kLocateTool));
        auto* last = static_cast<const Insp::LocateTool*>(
            target->findToolByNameAndType(u"The Locate2 Tool", Insp::kLocateTool));
        ASSERT_NE(first, nullptr) << name;
        ASSERT_NE(last, nullptr) << name;
        EXPECT_EQ(first->myParamEdgeSensitivity, 70) << name;
        EXPECT_EQ(last->myParamRelocationType, 1) << name;
        // The anchor must be the target's own Locate1. A pointer copied as it stands would lead
        // into the source inspection and outlive it if that were deleted.
        EXPECT_EQ(last->myParamAnchorTool, first) << name;
        EXPECT_TRUE(last->myParamPath.isEqual(
            static_cast<const Insp::LocateTool*>(inspection->findToolByName(u"The Locate2 Tool"))
                ->myParamPath))
            << name;
    }

    ASSERT_EQ(GetInspectionList().DeleteBySlot(2), kInspAccessOk);
    EXPECT_EQ(CopyLocateToAllInspections(false), kInspAccessRefused) << "slot 2 is empty";
    GetInspectionList().Clear();
    EXPECT_EQ(CopyLocateToAllInspections(false), kInspAccessNoInspection);
}

} // namespace
