/*
 * Checks the list of stored inspections: adding, selecting, finding, deleting and copying its
 * entries, rebuilding the defaults, and the lock calls and events this causes. The list is
 * process-wide, so storeInspection() and the fixture's reference reach the same one; storing an
 * inspection also makes it the running one, which many tests rely on. RecordingSettingsHooks notes
 * each lock, event and error as text, and take() hands the notes over and starts afresh. Tests
 * therefore call take() just before the step they examine, to drop what their setup recorded.
 */
#include "datastore/inspections/InspectionList.h"

#include "datastore/inspections/InspAccess.h"
#include "inspection/ProductDefaults.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/WideString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The events of a trace taken under one lock, without the lock calls made
// within it.
Trace eventsUnderOneLock(Trace trace) {
    // EXPECT does not end the function, so the return below is needed to keep front() and back()
    // off an empty trace.
    EXPECT_GE(trace.size(), 2u);
    if (trace.size() < 2)
        return trace;
    EXPECT_EQ(trace.front(), "lock");
    EXPECT_EQ(trace.back(), "unlock");
    Trace events;
    // The lock may be taken again inside the outer one. Those inner pairs are dropped, so the
    // tests do not depend on how deeply calls nest.
    for (const std::string& call : trace)
        if (call != "lock" && call != "unlock")
            events.push_back(call);
    return events;
}

// Turns each char into one UTF-16 unit, which is right for ASCII text alone.
std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Gives a missing inspection a text of its own, so that tables can expect "(none)" and a failed
// check prints something readable.
std::string nameOf(const Inspection* inspection) {
    return inspection != nullptr ? narrow(inspection->InspName) : "(none)";
}

class InspectionListTest : public ::testing::Test {
protected:
    // Several tests switch the edition. It is put back here so that the next test does not inherit
    // it.
    void TearDown() override {
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
    }

    // Members are built in this order: the list is emptied before the hooks exist.
    InspectionList& list = emptyInspectionList();
    RecordingSettingsHooks hooks;
};

TEST_F(InspectionListTest, AddNamesTheNewInspectionAndMakesItRunning) {
    hooks.take();
    // The null name asks for a generated one and the slot is chosen by the list. The flag asks for
    // the notification, and 4 is the argument passed along with it.
    ASSERT_EQ(list.AddWithFreeSlot(Insp::kAreaTool, nullptr, true, 4), kInspAccessOk);
    EXPECT_EQ(eventsUnderOneLock(hooks.take()),
              (Trace{"text 1761 'Inspection1' locked", "text 1762 'Inspection1' locked"}));

    ASSERT_EQ(list.AddWithFreeSlot(Insp::kAreaTool, nullptr, true, 4), kInspAccessOk);
    // The take() above emptied the contexts as well, so these two belong to the second add alone.
    ASSERT_EQ(hooks.contexts.size(), 2u) << "the two events";
    EXPECT_EQ(hooks.contexts[0].ctxA, 4) << "the notify argument";
    EXPECT_EQ(hooks.contexts[0].inspection, 2) << "the new slot";

    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(nameOf(list.FindBySlot(1)), "Inspection1");
    EXPECT_EQ(nameOf(list.FindBySlot(2)), "Inspection2");
    EXPECT_EQ(nameOf(list.GetRunning()), "Inspection2");
    EXPECT_EQ(list.FirstSlot(), 1);
    // Slots 1 and 2 are taken, so 3 is the lowest free one.
    EXPECT_EQ(list.FirstFreeSlot(), 3);
    // Null stands for the running inspection. An unknown name gives 0, which is no slot, as they
    // count from 1.
    EXPECT_EQ(list.GetSlotOf(nullptr), 2);
    EXPECT_EQ(list.GetSlotOf(u"Inspection1"), 1);
    EXPECT_EQ(list.GetSlotOf(u"Inspection9"), 0);
}

TEST_F(InspectionListTest, AddWithoutNotificationOnlySelects) {
    hooks.take();
    ASSERT_EQ(list.Add(Insp::kMatchTool, 7, u"Bottle", false, 0), kInspAccessOk);
    // Without the notification event 1761 is missing, but the new inspection still becomes the
    // running one, which event 1762 reports.
    EXPECT_EQ(eventsUnderOneLock(hooks.take()), (Trace{"text 1762 'Bottle' locked"}));
    EXPECT_EQ(list.FindBySlot(7)->InspNum, 7);
}

TEST_F(InspectionListTest, AddRefusesWhatWouldBreakTheList) {
    ASSERT_NE(storeInspection(u"Cap", 3), nullptr);
    struct Case {
        const char* what;
        int32_t kind;
        int32_t slot;
        const char16_t* name;
    };
    // Each row breaks one rule and is otherwise acceptable beside "Cap" in slot 3. Names clash
    // without regard to letter case. The last name has 26 letters and 6 digits, 32 units, one more
    // than the longest that ListNamesInCreationOrder stores.
    const Case cases[] = {
        {"a kind outside the table", Insp::kLocateTool, 4, u"Other"},
        {"the Test tool's kind", Insp::kTestTool, 4, u"Other"},
        {"a name in use, in another case", Insp::kAreaTool, 4, u"CAP"},
        {"a slot in use", Insp::kAreaTool, 3, u"Other"},
        {"an empty name", Insp::kAreaTool, 4, u""},
        {"a name of 32 units", Insp::kAreaTool, 4, u"abcdefghijklmnopqrstuvwxyz012345"},
    };
    for (const Case& c : cases) {
        hooks.take();
        EXPECT_EQ(list.Add(c.kind, c.slot, c.name, true, 0), kInspAccessBadArgument) << c.what;
        // The refusal is reported while the lock is held, and the lock is released on this path
        // too.
        EXPECT_EQ(hooks.take(), (Trace{"lock", "error 5", "unlock"})) << c.what;
        // A refused add must leave the list and the running selection as they were.
        EXPECT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(nameOf(list.GetRunning()), "Cap") << c.what;
    }
}

TEST_F(InspectionListTest, FullListRefusesBeforeTheLock) {
    for (int32_t i = 0; i < kMaxStoredInspections; ++i)
        ASSERT_EQ(list.AddWithFreeSlot(Insp::kAreaTool, nullptr, false, 0), kInspAccessOk) << i;
    EXPECT_TRUE(list.IsFull());
    // 0 means that no slot is free.
    EXPECT_EQ(list.FirstFreeSlot(), 0);
    hooks.take();
    EXPECT_EQ(list.Add(Insp::kAreaTool, 0, u"One more", false, 0), kInspAccessListFull);
    EXPECT_EQ(list.AddWithFreeSlot(Insp::kAreaTool, u"One more", false, 0), kInspAccessListFull);
    // The trace is empty: a full list is refused without a lock, an event or an error report.
    EXPECT_EQ(hooks.take(), Trace{});
    EXPECT_EQ(list.Count(), kMaxStoredInspections);
}

TEST_F(InspectionListTest, UniqueNameCountsOnPastEveryNameInUse) {
    // Thirty names taken, one in other letter case: the next is the 31st.
    for (int32_t n = 1; n <= kMaxStoredInspections; ++n) {
        // Number 7 is taken in capitals. A search that minded letter case would offer
        // "Inspection7", a name that Add refuses.
        const std::u16string name =
            wide((n == 7 ? "INSPECTION" : "Inspection") + std::to_string(n));
        ASSERT_NE(storeInspection(name.c_str(), n), nullptr) << n;
    }
    char16_t name[kInspNameUnits];
    list.MakeUniqueName(name);
    EXPECT_EQ(narrow(name), "Inspection31");

    list.Clear();
    // The name holds number 2 while the slot is 1, so the result shows that names are counted and
    // not slots.
    ASSERT_NE(storeInspection(u"Inspection2", 1), nullptr);
    list.MakeUniqueName(name);
    EXPECT_EQ(narrow(name), "Inspection1") << "the lowest free number";
}

TEST_F(InspectionListTest, DeleteKeepsRunningSecondaryAndTheLastOne) {
    ASSERT_NE(storeInspection(u"Only", 1), nullptr);
    EXPECT_EQ(list.DeleteBySlot(1), kInspAccessRefused) << "the only one";
    // Storing makes the newest one running, so "Third" runs, "Second" becomes the second selection
    // below, and "Only" is left as the one that may go.
    ASSERT_NE(storeInspection(u"Second", 2), nullptr);
    ASSERT_NE(storeInspection(u"Third", 3), nullptr);
    ASSERT_EQ(list.SetSecondaryBySlot(2), kInspAccessOk);
    ASSERT_EQ(nameOf(list.GetRunning()), "Third");

    // Refused means that the inspection exists but is protected; a bad argument means that there
    // is none to delete.
    EXPECT_EQ(list.DeleteByName(u"Third"), kInspAccessRefused) << "running";
    EXPECT_EQ(list.DeleteBySlot(2), kInspAccessRefused) << "second selection";
    EXPECT_EQ(list.DeleteBySlot(9), kInspAccessBadArgument) << "no such slot";
    EXPECT_EQ(list.DeleteByName(u"Nobody"), kInspAccessBadArgument);
    // Null does not stand for the running inspection here, unlike in FindByName and GetSlotOf.
    EXPECT_EQ(list.DeleteByName(nullptr), kInspAccessBadArgument);
    EXPECT_EQ(list.Count(), 3);

    hooks.take();
    EXPECT_EQ(list.DeleteByName(u"Only"), kInspAccessOk);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "text 1764 'Only' locked", "unlock"}));
    EXPECT_EQ(list.FindBySlot(1), nullptr);
    EXPECT_EQ(list.Count(), 2);
    // With the oldest gone, the first slot is that of the next one in the list.
    EXPECT_EQ(list.FirstSlot(), 2);
}

TEST_F(InspectionListTest, LookupsByNameAndSlot) {
    Inspection* found = nullptr;
    // Null asks for the running inspection. Having none is reported with its own code, apart from
    // that for an unknown name.
    EXPECT_EQ(list.FindByName(found, nullptr), kInspAccessNoInspection) << "no running one";
    // An empty list answers 1, not 0 as GetSlotOf does for a name it lacks.
    EXPECT_EQ(list.FirstSlot(), 1) << "empty";
    ASSERT_NE(storeInspection(u"Label", 5), nullptr);
    ASSERT_NE(storeInspection(u"Seal", 6), nullptr);
    EXPECT_EQ(list.FindByName(found, u"Label"), kInspAccessOk);
    EXPECT_EQ(nameOf(found), "Label");
    // Lookup minds letter case, whereas Add treats names that differ just in case as the same.
    EXPECT_EQ(list.FindByName(found, u"label"), kInspAccessBadArgument) << "exact by name";
    EXPECT_EQ(list.FindBySlot(found, 6), kInspAccessOk);
    EXPECT_EQ(nameOf(found), "Seal");
    EXPECT_EQ(list.FindBySlot(found, 7), kInspAccessBadArgument);
    EXPECT_EQ(list.SelectRunningByName(nullptr), kInspAccessBadArgument);
    EXPECT_EQ(list.SelectRunningBySlot(8), kInspAccessBadArgument);
    // The two failed selections above must not have touched the running one.
    EXPECT_EQ(nameOf(list.GetRunning()), "Seal");
    EXPECT_EQ(list.SelectRunningBySlot(5), kInspAccessOk);
    EXPECT_EQ(list.FindByName(found, nullptr), kInspAccessOk);
    EXPECT_EQ(nameOf(found), "Label");
    EXPECT_EQ(list.FirstSlot(), 5) << "of the oldest";
}

TEST_F(InspectionListTest, ListNamesInCreationOrder) {
    // The higher slot is stored first, so creation order and slot order give different lists.
    ASSERT_NE(storeInspection(u"Later slot first", 9), nullptr);
    // 26 letters and 5 digits make 31 units; the name has to come through uncut.
    ASSERT_NE(storeInspection(u"abcdefghijklmnopqrstuvwxyz01234", 2), nullptr);
    InspectionNameList names;
    hooks.take();
    ASSERT_EQ(list.ListNames(names), kInspAccessOk);
    // Listing reads under the lock and reports no event.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));
    ASSERT_EQ(names.count, 2);
    EXPECT_EQ(narrow(names.names[0]), "Later slot first");
    EXPECT_EQ(names.slots[0], 9);
    EXPECT_EQ(narrow(names.names[1]), "abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_EQ(names.slots[1], 2);
}

TEST_F(InspectionListTest, NewInspectionTakesTheRunningCaptureSettings) {
    Inspection* first = storeInspection(u"Half", 1);
    ASSERT_NE(first, nullptr);
    // Called before the assignments below, so that their values are the ones that stand whatever
    // it sets itself.
    first->setResolution(kHalfResolution, false);
    first->FOV = VC::IntBox(10, 20, 300, 200);
    first->CapLevel = 1;
    first->Gain = 55;
    first->Exposure = 4321;

    // "Half" is running at this moment, and its capture settings are the ones a new inspection
    // takes over.
    ASSERT_EQ(list.Add(Insp::kAreaTool, 2, u"New", false, 0), kInspAccessOk);
    const Inspection* added = list.FindBySlot(2);
    EXPECT_EQ(added->Resolution, kHalfResolution);
    EXPECT_EQ(added->FOV.p0.x, 10);
    EXPECT_EQ(added->FOV.p1.y, 200);
    EXPECT_EQ(added->CapLevel, 1);
    EXPECT_EQ(added->Gain, 55);
    EXPECT_EQ(added->Exposure, 4321);
}

TEST_F(InspectionListTest, FirstInspectionTakesTheEditionsResolution) {
    struct Case {
        Edition edition;
        int32_t resolution;
        int32_t capLevel;
        VC::IntBox fov;
    };
    // With no running inspection to take settings from, the edition decides: the full 752 by 480
    // at level 0, or 320 by 240 at level 1, as 347 - 28 + 1 = 320.
    const Case cases[] = {
        {Edition::Marq, kFullResolution, 0, VC::IntBox(0, 0, 751, 479)},
        {Edition::Tolv, kHalfResolution, 1, VC::IntBox(28, 0, 347, 239)},
    };
    for (const Case& c : cases) {
        // Emptied again in each round, since an inspection left from the round before would pass
        // on its settings.
        InspectionList& fresh = emptyInspectionList(kOtherProductLine, c.edition);
        ASSERT_EQ(fresh.Add(Insp::kAreaTool, 1, u"First", false, 0), kInspAccessOk);
        const Inspection* added = fresh.FindBySlot(1);
        EXPECT_EQ(added->Resolution, c.resolution);
        EXPECT_EQ(added->CapLevel, c.capLevel);
        EXPECT_EQ(added->FOV.p0.x, c.fov.p0.x);
        EXPECT_EQ(added->FOV.p1.x, c.fov.p1.x);
        EXPECT_EQ(added->FOV.p1.y, c.fov.p1.y);
    }
}

TEST_F(InspectionListTest, MemoryEstimatesLimitTheTools) {
    Inspection* barcode = storeInspection(u"Codes", 1);
    ASSERT_NE(barcode, nullptr);
    ASSERT_NE(appendTool(*barcode, Insp::kBarcodeTool, u"Marq"), nullptr);
    ASSERT_NE(appendTool(*barcode, Insp::kTestTool, kTheTestToolName), nullptr);
    // 1,500,000 + 1,275,036 is above 2 MB; 1,500,000 + 229,656 is not.
    EXPECT_FALSE(list.HasMemoryForTool(Insp::kSortTool, barcode));
    // The Area tool's 229,656 bytes bring the sum to 1,729,656, which fits. Null means the running
    // inspection, here "Codes".
    EXPECT_TRUE(list.HasMemoryForTool(Insp::kAreaTool, nullptr)) << "the running one";
    EXPECT_EQ(list.AddTool(Insp::kSortTool, barcode), kInspAccessRefused);
    // Adding a tool needs an explicit inspection; null is an error here although the memory
    // question accepts it.
    EXPECT_EQ(list.AddTool(Insp::kSortTool, nullptr), kInspAccessBadArgument);
    EXPECT_EQ(list.AddTool(Insp::kLocateTool, barcode), kInspAccessBadArgument);

    // Six Area tools (1,377,936) and a Blemish tool (273,640) still leave
    // room for a Match tool: 1,888,444.
    Inspection* areas = storeInspection(u"Areas", 2);
    // appendTool is used in place of AddTool, so the setup does not depend on the limit that is
    // being tested.
    for (int32_t i = 0; i < 6; ++i)
        ASSERT_NE(appendTool(*areas, Insp::kAreaTool, wide("A" + std::to_string(i)).c_str()),
                  nullptr);
    ASSERT_NE(appendTool(*areas, Insp::kBlemishTool, u"B"), nullptr);
    EXPECT_TRUE(list.HasMemoryForTool(Insp::kMatchTool, areas));
    // The tools held so far come to 1,651,576. This one adds 229,656 and the Match tool would add
    // 236,868, together 2,118,100 and over the limit.
    ASSERT_NE(appendTool(*areas, Insp::kAreaTool, u"A6"), nullptr);
    EXPECT_FALSE(list.HasMemoryForTool(Insp::kMatchTool, areas)) << "2,118,100";

    list.Clear();
    EXPECT_FALSE(list.HasMemoryForTool(Insp::kAreaTool, nullptr)) << "no inspection";
}

TEST_F(InspectionListTest, RenumberSlotsCountsOnFromThePlaceInTheList) {
    ASSERT_NE(storeInspection(u"First", 1), nullptr);
    Inspection* second = storeInspection(u"Second", 4);
    ASSERT_NE(storeInspection(u"Third", 2), nullptr);
    Inspection* fourth = storeInspection(u"Fourth", 5);
    Inspection* fifth = storeInspection(u"Fifth", 6);
    // Three invalid numbers: zero, one above the 30 slots, and a negative one. This also frees
    // slots 4, 5 and 6, which the three held before.
    second->InspNum = 0;
    fourth->InspNum = 31;
    fifth->InspNum = -3;
    list.RenumberSlots();
    // Each search starts at the place in the list. The second entry finds 2 held by "Third" and
    // moves on to 3; the fourth and fifth find 4 and 5 free at once.
    EXPECT_EQ(second->InspNum, 3) << "second place, slot 2 taken";
    EXPECT_EQ(fourth->InspNum, 4);
    EXPECT_EQ(fifth->InspNum, 5);
    EXPECT_EQ(list.FindBySlot(2)->InspName[0], u'T') << "valid slots stay";
}

TEST_F(InspectionListTest, StatisticsGoBackToTheRunningInspectionUnlessReset) {
    Inspection* running = storeInspection(u"Run", 1);
    ASSERT_NE(running, nullptr);
    Inspection copy(GetInspectionHeapSize());
    // Null copies the running inspection. The copy plays the part of one that is run elsewhere and
    // hands its counts back.
    ASSERT_EQ(list.CopyInspection(copy, nullptr), kInspAccessOk);
    copy.passCount = 12;
    copy.failCount = 3;
    EXPECT_EQ(list.CopyStatisticsToRunning(&copy), kInspAccessOk);
    EXPECT_EQ(running->passCount, 12u);

    hooks.take();
    // Resets the counts of the stored inspection while the copy still holds older ones.
    ASSERT_EQ(list.ClearRunning(), kInspAccessOk);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));
    EXPECT_EQ(running->passCount, 0u);
    copy.passCount = 40;
    // The copy dates from before the reset. Taking its 40 would bring back counts that were just
    // cleared, so the return is refused and the stored count stays 0.
    EXPECT_EQ(list.CopyStatisticsToRunning(&copy), kInspAccessRefused) << "reset meanwhile";
    EXPECT_EQ(running->passCount, 0u);
    EXPECT_EQ(list.CopyStatisticsToRunning(nullptr), kInspAccessBadArgument);

    list.Clear();
    // On an empty list both calls are refused, as there is no running inspection to work on.
    EXPECT_EQ(list.ClearRunning(), kInspAccessRefused);
    EXPECT_EQ(list.CopyStatisticsToRunning(&copy), kInspAccessRefused);
}

TEST_F(InspectionListTest, CopyInspectionCopiesParametersAndNeverClearsItsSource) {
    Inspection* source = storeInspection(u"Source", 3);
    ASSERT_NE(appendTool(*source, Insp::kAreaTool, u"Area1"), nullptr);
    source->Gain = 77;
    Inspection target(GetInspectionHeapSize());
    EXPECT_EQ(list.CopyInspectionBySlot(target, 3), kInspAccessOk);
    EXPECT_EQ(target.Gain, 77);
    EXPECT_NE(target.findToolByName(u"Area1"), nullptr);
    EXPECT_EQ(list.CopyInspectionBySlot(target, 4), kInspAccessBadArgument);
    EXPECT_EQ(list.CopyInspection(target, u"None"), kInspAccessBadArgument);

    // A copy that first cleared its target would here destroy its own source, so the tool must
    // still be there afterwards.
    EXPECT_EQ(list.CopyInspection(*source, u"Source"), kInspAccessOk);
    EXPECT_NE(source->findToolByName(u"Area1"), nullptr) << "copied into itself";
    list.Clear();
    // A null name with nothing running gives the code for no inspection, not the bad argument of
    // an unknown name.
    EXPECT_EQ(list.CopyInspection(target, nullptr), kInspAccessNoInspection);
}

TEST_F(InspectionListTest, HasLocateToolLooksAtTheFirstTenTools) {
    struct Case {
        const char* what;
        std::vector<int32_t> tools;
        int32_t result;
        bool flag;
    };
    using namespace Insp;
    // The answer is settled, with result 0, when a Locate tool turns up or a list that has tools
    // ends within the first ten. An empty list gives 1, and so does one with ten tools and no
    // Locate, whether or not more follow.
    const Case cases[] = {
        {"Locate first", {kLocateTool, kAreaTool, kTestTool}, 0, true},
        {"Locate third", {kAreaTool, kBlemishTool, kLocateTool}, 0, true},
        {"short list without", {kAreaTool, kTestTool}, 0, false},
        {"no tools", {}, 1, false},
        {"ten without", std::vector<int32_t>(10, kAreaTool), 1, false},
        {"Locate eleventh",
         [] {
             // Ten Area tools push the Locate tool to the eleventh place, one beyond those looked
             // at.
             std::vector<int32_t> t(10, kAreaTool);
             t.push_back(kLocateTool);
             return t;
         }(),
         1, false},
    };
    Inspection* inspection = storeInspection(u"Tools", 1);
    for (const Case& c : cases) {
        // One inspection serves all cases, so the tools of the case before must go first.
        inspection->removeAllTools();
        int32_t n = 0;
        for (int32_t type : c.tools)
            ASSERT_NE(appendTool(*inspection, type, wide("T" + std::to_string(n++)).c_str()),
                      nullptr);
        // Starts as true, so that a false afterwards proves that the call wrote it.
        bool flag = true;
        hooks.take();
        EXPECT_EQ(list.HasLocateTool(flag, nullptr), c.result) << c.what;
        EXPECT_EQ(flag, c.flag) << c.what;
        // Result 1 comes with an error report, result 0 with none, and neither takes the lock.
        EXPECT_EQ(hooks.take(), c.result == 0 ? Trace{} : Trace{"error 5"}) << c.what;
    }
    bool flag = true;
    EXPECT_EQ(list.HasLocateTool(flag, u"Missing"), kInspAccessBadArgument);
    // The flag is cleared even when the inspection is not found.
    EXPECT_FALSE(flag);
}

TEST_F(InspectionListTest, LoadIntoWorkingCopiesOnlyAFragmentedInspection) {
    Inspection* stored = storeInspection(u"Stored", 1);
    ASSERT_NE(appendTool(*stored, Insp::kAreaTool, u"Kept"), nullptr);
    Inspection* working = list.GetWorking();
    ASSERT_NE(working, nullptr);
    // Emptied so that a tool found in it later can only have come from LoadIntoWorking.
    working->clear();
    ASSERT_EQ(stored->heap->fragmentation(), 0.0f) << "one free run after the tools";
    // The return code is the same whether or not a copy is made, so the content of the working
    // inspection has to tell.
    EXPECT_EQ(list.LoadIntoWorking(stored), kInspAccessOk);
    EXPECT_EQ(working->firstTool, nullptr) << "nothing to gain from a copy";

    // A freed tool between two others leaves a hole.
    ASSERT_NE(appendTool(*stored, Insp::kAreaTool, u"Freed"), nullptr);
    ASSERT_NE(appendTool(*stored, Insp::kAreaTool, u"Last"), nullptr);
    // "Freed" lies between "Kept" and "Last", so its memory becomes a hole instead of joining the
    // free run at the end.
    ASSERT_EQ(stored->deleteTool(stored->findToolByName(u"Freed")), kInspOk);
    ASSERT_GT(stored->heap->fragmentation(), 0.0f);
    EXPECT_EQ(list.LoadIntoWorking(stored), kInspAccessOk);
    EXPECT_NE(working->findToolByName(u"Kept"), nullptr);
    EXPECT_NE(working->findToolByName(u"Last"), nullptr);
    EXPECT_EQ(list.LoadIntoWorking(nullptr), kInspAccessBadArgument);
    // Source and target are the same object here; its tools must survive the call.
    EXPECT_EQ(list.LoadIntoWorking(working), kInspAccessOk) << "into itself";
    EXPECT_NE(working->findToolByName(u"Kept"), nullptr);
}

TEST_F(InspectionListTest, DefaultsByEditionAndModel) {
    struct Case {
        const char* what;
        uint32_t productLine;
        Edition edition;
        uint32_t generation;
        std::vector<std::string> names; // in slot order from 1
        std::string running;
    };
    // The edition, the product line and the generation together choose the set. Marq on the other
    // line gets no defaults at all, and the call still succeeds.
    const Case cases[] = {
        {"barcode line", kBarcodeProductLine, Edition::Marq, 2, {"Inspection1"}, "Inspection1"},
        {"barcode line, first generation",
         kBarcodeProductLine,
         Edition::Marq,
         1,
         {"Marq Inspection"},
         "Marq Inspection"},
        {"other line", kOtherProductLine, Edition::Marq, 2, {}, "(none)"},
        {"general inspection", kOtherProductLine, Edition::Tolv, 2, {"Inspection1"}, "Inspection1"},
        {"general inspection, first generation",
         kOtherProductLine,
         Edition::Tolv,
         1,
         {"Match Inspection", "Blemish Inspection", "Area Inspection"},
         "Match Inspection"},
    };
    for (const Case& c : cases) {
        // Sets line, edition and generation anew for each case and drops the inspections of the
        // one before.
        InspectionList& fresh = emptyInspectionList(c.productLine, c.edition, c.generation);
        EXPECT_EQ(fresh.CreateDefaults(), kInspAccessOk) << c.what;
        ASSERT_EQ(fresh.Count(), static_cast<int32_t>(c.names.size())) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(nameOf(fresh.FindBySlot(static_cast<int32_t>(i) + 1)), c.names[i]) << c.what;
        EXPECT_EQ(nameOf(fresh.GetRunning()), c.running) << c.what;
        // Among these cases the set of three is the one that also fills the second selection, with
        // the same inspection that is running.
        const bool threeDefaults = c.names.size() == 3;
        EXPECT_EQ(nameOf(fresh.GetSecondary()), threeDefaults ? c.running : "(none)") << c.what;
    }
}

TEST_F(InspectionListTest, ResetToDefaultsReplacesEveryInspection) {
    struct Case {
        Edition edition;
        std::vector<std::string> names;
        std::string selected;
    };
    // The Tolv edition selects "Area", third of its four, so the selection is neither the first
    // nor the last one created.
    const Case cases[] = {
        {Edition::Marq, {"Marq"}, "Marq"},
        {Edition::Tolv, {"Match", "Blemish", "Area", "Sort"}, "Area"},
    };
    for (const Case& c : cases) {
        InspectionList& fresh = emptyInspectionList(kOtherProductLine, c.edition);
        // "Old" is running and becomes the second selection as well, a state in which a plain
        // delete is refused. The reset has to remove it all the same.
        ASSERT_NE(storeInspection(u"Old", 9), nullptr);
        ASSERT_EQ(fresh.SetSecondaryBySlot(9), kInspAccessOk);
        EXPECT_EQ(fresh.ResetToDefaults(), kInspAccessOk);
        ASSERT_EQ(fresh.Count(), static_cast<int32_t>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(nameOf(fresh.FindBySlot(static_cast<int32_t>(i) + 1)), c.names[i]);
        EXPECT_EQ(nameOf(fresh.GetRunning()), c.selected);
        // Both selections pointed at "Old" and must now point at one of the new inspections.
        EXPECT_EQ(nameOf(fresh.GetSecondary()), c.selected);
    }
}

} // namespace
