// The Sort tool's pass criteria, the pattern editor and the stored patterns
// screen, with the shell and the real home screen behind them.

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/SortPassCriteria.h"
#include "gui/setup/SortPatternEditScrn.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsListViewScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/TestTool.h"
#include "platform/host/FakeHost.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/ToolNodes.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "shell/widgets/R8MessageBox.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/FrameCompare.h"
#include "support/PreviewScript.h"
#include "support/PythonOracle.h"
#include "support/SensorFixtures.h"
#include "support/StoredInspections.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// savedPatternNames reads Insp0001.bin, the saved file of this slot, and one test stores a second
// inspection in slot 2. Another value here must change the first and keep clear of the second.
constexpr int32_t kSlot = 1;
using Points = std::vector<std::pair<int16_t, int16_t>>;

// Looks only at the direct children and returns the first with the id. A null result is used by
// the tests as proof that a button is not on the screen at the moment, so it is an ordinary answer
// and not a failure.
PegThing* child(PegThing* parent, uint16_t id) {
    for (PegThing* c = parent->First(); c != nullptr; c = c->Next())
        if (c->Id() == id)
            return c;
    return nullptr;
}

// Plays the part of the child control: the message names the child as its source but goes straight
// to the parent's Message, past the queue, so the handler has finished when this returns. The
// source is null when the parent has no such child. For a list the datum carries the id of the
// chosen entry, such as 5 for the pattern at location 5.
void signal(PegThing* parent, uint16_t id, uint16_t code, uint16_t datum = 0) {
    PegMessage m(SignalType(id, code), datum, parent);
    m.source = child(parent, id);
    parent->Message(m);
}

std::u16string sid(uint16_t id) {
    return LookupSidText(id);
}

// The cast gives null both when nothing is selected and when the entry is no prompt. Either way
// the result is an empty string, so a test fails on a text comparison instead of reading through a
// null pointer.
std::u16string shownText(const PegComboBox* list) {
    const auto* entry = dynamic_cast<const PegPrompt*>(list->GetSelected());
    return entry != nullptr ? entry->Text() : u"";
}

// Pattern names of the saved slot file of CONFIG.CFG, read by python's
// tarfile and xmllint, in location order.
std::string savedPatternNames() {
    // The tar archive starts at byte 3072 of the file, and ignore_zeros keeps tarfile from
    // stopping at a block of zeros. In the slot file bytes 16 to 19 hold the length of the XML,
    // high byte first, and the XML starts at byte 28. Names are stored as hex of big-endian
    // UTF-16, so 0042006f006c0074 reads as Bolt. Empty names are dropped, and print ends the
    // comma-separated list with a newline that callers must expect.
    return RunPython("pattern_names", R"PY(import io, re, subprocess, sys, tarfile
d = open('CONFIG.CFG', 'rb').read()
t = tarfile.open(fileobj=io.BytesIO(d[3072:]), ignore_zeros=True)
data = t.extractfile('Insp0001.bin').read()
length = int.from_bytes(data[16:20], 'big')
open('slot.xml', 'wb').write(data[28:28 + length])
out = subprocess.run(['xmllint', '--xpath', '//Obj[starts-with(@name,"PatternName")]/@val',
                      'slot.xml'], capture_output=True, text=True).stdout
names = [bytes.fromhex(v).decode('utf-16-be') for v in re.findall(r'val="([0-9a-f]*)"', out)]
print(','.join(n for n in names if n))
)PY",
                     "");
}

// The shell and the home screen are started once for the suite, while the inspection is made anew
// for each test. The screens hang on the home screen and outlive a test, so whatever state a test
// can leave in them has to be cleared in SetUp or TearDown.
class SortPatternScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The working folder comes first because CONFIG.CFG is written and read by a relative
        // name. The home screen factory has to be set before StartShell, so that GetHomeScreen has
        // something to return in SetUp.
        folder = new WorkingFolder("sortpatterns");
        host = new FakeHost;
        SetHomeScreenFactory(HomeScreen::Create);
        ASSERT_TRUE(StartShell(*host, "", CreateMainFrame));
    }
    static void TearDownTestSuite() {
        // Undone in the reverse order: StartShell was given a reference to the host, so the shell
        // ends before the host is deleted, and the folder goes last.
        EndShell();
        SetHomeScreenFactory(nullptr);
        delete host;
        delete folder;
    }
    void SetUp() override {
        ASSERT_NE(GetHomeScreen(), nullptr);
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        inspection = storeInspection(u"Parts", kSlot);
        ASSERT_NE(inspection, nullptr);
        ASSERT_EQ(GetInspectionList().AddTool(Insp::kSortTool, inspection), 0);
        // The test does not choose the tool's name, so it is read back from the inspection. The
        // name is the key by which the tests find the tool in both the running inspection and the
        // shown buffer.
        for (Insp::Tool* t = inspection->firstTool; t != nullptr; t = t->next)
            if (t->getToolType() == Insp::kSortTool)
                toolName = t->name;
        ASSERT_FALSE(toolName.empty());
        // The tests open the screens without going through the menu, so the selection that the
        // menu would make is made here by hand.
        SelectedToolRef::Set(GetSelectedToolRef(), toolName.c_str(), -1, nullptr);
        // A location chosen or a pattern marked for deletion in an earlier test would otherwise
        // still be there, as these objects belong to the home screen and not to the test.
        home().ScreensForTest().storedPatterns->Reset();
        home().ScreensForTest().sortPatternEditScrn->ClearState();
        home().ScreensForTest().storedPatternsScrn->ResetForInspection();
        ConfigChangedMark = 0;
    }
    void TearDown() override {
        // The screens are taken off their parent and not deleted, since the home screen keeps them
        // for the next test. This comes before the inspection list is cleared, so that none of
        // them is still on show when its inspection goes. The casts give the braced list one
        // common element type, without which the loop would not compile.
        for (PegThing* screen :
             {static_cast<PegThing*>(home().ScreensForTest().sortPassCriteria),
              static_cast<PegThing*>(home().ScreensForTest().sortPatternEditScrn),
              static_cast<PegThing*>(home().ScreensForTest().storedPatternsScrn)})
            if (screen->Parent() != nullptr)
                screen->Parent()->Remove(screen);
        // A test may end with the box still open, as the one that enters an empty name does.
        home().messageBox->Close();
        GetInspectionList().Clear();
        // SetUp chose another edition for its inspection list, so the one the other tests count on
        // is put back.
        SetEdition(Edition::Marq);
        GetSelectedToolRef() = SelectedToolRef();
        ConfigChangedMark = 0;
    }

    static HomeScreen& home() { return *GetHomeScreen(); }
    // A trained pattern whose target is the points.
    static void makePattern(Insp::SortPattern& p, const char16_t* name, const Points& points) {
        p.setName(name);
        p.target.edges.reset(int32_t(points.size()));
        for (const auto& q : points)
            p.target.edges.append(VC::GradientPoint(q.first, q.second, 0));
        // This flag is what makes a pattern count as trained. A pattern with a name but without
        // the flag is left out of the criteria screen's list, and a cleared flag in the working
        // slot means that the taught pattern is gone.
        p.target.valid = 1;
    }
    // Writes to the running inspection, where 0 means success. The ASSERT leaves only this helper,
    // so after a failed store the test itself goes on with the failure recorded.
    void storePattern(int32_t location, const char16_t* name, const Points& points = kPoints) {
        Insp::SortPattern p(nullptr);
        makePattern(p, name, points);
        ASSERT_EQ(SortToolSetPattern(location, p, toolName.c_str(), 1, nullptr, 1), 0);
    }
    // The shown buffer holds the running inspection, with a taught pattern
    // when asked.
    Insp::SortTool* shownBuffer(bool taught) {
        // EXPECT is used because ASSERT needs a function returning void. The result is null when
        // the copy has no such Sort tool, so a caller that goes on to use it has to check.
        EXPECT_TRUE(GetMainFrame()->UseSharedInspBuf(false));
        InspBuf& buffer = GetCurrentInspBuf();
        EXPECT_EQ(GetInspectionList().CopyInspection(buffer.inspection, nullptr), 0);
        auto* sort = static_cast<Insp::SortTool*>(
            buffer.inspection.findToolByNameAndType(toolName.c_str(), Insp::kSortTool));
        // The taught pattern goes into the working slot of the copy, apart from the numbered
        // locations. The running inspection does not get it from here, which lets the tests see
        // whether a store has carried it over.
        if (sort != nullptr && taught) {
            Insp::SortPattern p(nullptr);
            makePattern(p, u"Taught", kTaughtPoints);
            EXPECT_EQ(sort->setPattern(Insp::kWorkingSlot, p), 0);
        }
        return sort;
    }
    // Looks the condition up anew on each call: the running inspection's Test tool holds it under
    // the Sort tool it belongs to. The cast is unchecked and relies on that pairing, and the Test
    // tool must exist, as nothing here tests for null.
    Insp::SortToolCondition* condition() {
        Insp::TestTool* test = inspection->getTestTool(kTheTestToolName);
        Insp::Tool* sort = inspection->findToolByName(toolName.c_str());
        return static_cast<Insp::SortToolCondition*>(test->getCondition(sort));
    }
    // Only puts the screen on the home screen. Loading is left to the test, which calls
    // LoadSettings, Open or ShowLocation itself.
    void openOn(PegThing* screen) {
        home().Add(screen);
    }
    // An existing CONFIG.CFG with an old time, so that any write shows.
    static void writeOldConfig() {
        ASSERT_TRUE(SaveSystemConfig());
        // Access and modification time are both set to second 1000 of the epoch, the value
        // configWritten compares with. A later save stamps the present time, so it shows even when
        // it follows within the same second, which a comparison of two fresh times could miss.
        const timespec times[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(0, utimensat(AT_FDCWD, "CONFIG.CFG", times, 0));
    }
    static bool configWritten() {
        // A missing file also gives false, so a false result proves that nothing was written only
        // after writeOldConfig has made the file.
        struct stat s = {};
        return stat("CONFIG.CFG", &s) == 0 && s.st_mtim.tv_sec != 1000;
    }
    static std::u16string actionText(StoredPatternsScrn* screen) {
        return screen->ActionButton()->TextBox()->LeftText()->Text();
    }

    static const Points kPoints;
    static const Points kTaughtPoints;
    static WorkingFolder* folder;
    static FakeHost* host;
    Inspection* inspection = nullptr;
    std::u16string toolName;
};

const Points SortPatternScreens::kPoints = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
// Differs from kPoints so that the thumbnail of the taught pattern can be told from that of a
// stored one.
const Points SortPatternScreens::kTaughtPoints = {{-7, 3}, {5, -4}, {12, 9}, {3, 3}};
WorkingFolder* SortPatternScreens::folder = nullptr;
FakeHost* SortPatternScreens::host = nullptr;

// ---- pass criteria ------------------------------------------------------------------------

TEST_F(SortPatternScreens, CriteriaShowByStoredCode) {
    struct Case {
        int32_t code;
        uint16_t textSid, descriptionSid;
    };
    // Codes 0 to 3 have their own texts. Code 7 stands for an unknown stored value and is shown
    // like code 1.
    const Case cases[] = {
        {0, 1491, 1492}, {1, 1487, 1488}, {2, 1489, 1490}, {3, 1493, 1494}, {7, 1487, 1488}};
    // Code 3 needs at least one trained pattern, or its pattern list would not appear.
    storePattern(2, u"Bolt");
    SortPassCriteria* screen = home().ScreensForTest().sortPassCriteria;
    // One screen serves all the cases, so their order matters: code 7 follows code 3 and shows
    // that LoadSettings also takes the pattern list off again.
    for (const Case& c : cases) {
        condition()->myParamMode = c.code;
        condition()->myParamSpecificPatternID = 2;
        screen->LoadSettings();
        EXPECT_EQ(shownText(screen->Criteria()), sid(c.textSid)) << c.code;
        EXPECT_EQ(screen->Description()->Text(), sid(c.descriptionSid)) << c.code;
        EXPECT_EQ(screen->Patterns()->Parent() != nullptr, c.code == 3) << c.code;
    }
}

// The same lack of patterns is treated in two ways. A stored criterion is loaded and keeps its
// position, with neither box nor pattern list, while the user's own choice of it is refused in the
// next test.
TEST_F(SortPatternScreens, StoredSpecificCriterionWithoutPatternsLoadsWithoutTheBox) {
    condition()->myParamMode = Insp::kSortSpecific;
    SortPassCriteria* screen = home().ScreensForTest().sortPassCriteria;
    openOn(screen);
    screen->LoadSettings();
    EXPECT_EQ(home().messageBox->Parent(), nullptr) << "no box while loading";
    EXPECT_EQ(screen->Position(), kCriterionSpecific);
    EXPECT_EQ(shownText(screen->Criteria()), sid(1493));
    EXPECT_EQ(screen->Patterns()->Parent(), nullptr) << "no pattern to list";
}

TEST_F(SortPatternScreens, SpecificWithoutPatternsIsRefusedAndThePreviousChoiceStays) {
    condition()->myParamMode = Insp::kSortXor;
    SortPassCriteria* screen = home().ScreensForTest().sortPassCriteria;
    openOn(screen);
    screen->LoadSettings();
    BoxAnswer answer(home().messageBox);
    // The answer has to be queued before the signal, because the box is shown and answered inside
    // the handler, before signal returns.
    answer.queue(kBoxCentreButtonId); // OK
    signal(screen, kCriteriaListId, kSignalSelectChanged, 4);
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].title, sid(642));
    EXPECT_EQ(answer.shown[0].text, sid(1509));
    EXPECT_EQ(answer.shown[0].style, kBoxOk);
    // The screen falls back to the criterion it had loaded, kSortXor, which stands at the position
    // kCriterionSingle.
    EXPECT_EQ(screen->Position(), kCriterionSingle);
    EXPECT_EQ(shownText(screen->Criteria()), sid(1489));
    EXPECT_EQ(screen->Criteria()->Parent(), screen) << "the list is put back";
    EXPECT_EQ(condition()->myParamMode, Insp::kSortXor);
}

TEST_F(SortPatternScreens, AChoiceIsStoredOnLeavingAndNothingWithoutOne) {
    storePattern(3, u"Nut");
    storePattern(5, u"Washer");
    SortPassCriteria* screen = home().ScreensForTest().sortPassCriteria;
    condition()->myParamMode = Insp::kSortOr;
    openOn(screen);
    screen->LoadSettings();
    // No choice was made, so leaving must neither change the criterion nor raise the changed mark.
    signal(screen, kCriteriaHomeId, kSignalClicked);
    EXPECT_EQ(condition()->myParamMode, Insp::kSortOr);
    EXPECT_EQ(ConfigChangedMark, 0) << "untouched: nothing stored";

    // Going home dropped the selection; the menu selects the tool again.
    SelectedToolRef::Set(GetSelectedToolRef(), toolName.c_str(), -1, nullptr);
    openOn(screen);
    screen->LoadSettings();
    // The entry id is not the stored code: entry 4 becomes kSortSpecific, which is code 3.
    signal(screen, kCriteriaListId, kSignalSelectChanged, 4);
    EXPECT_EQ(condition()->myParamMode, Insp::kSortOr) << "stored only on leaving";
    EXPECT_NE(screen->Patterns()->Parent(), nullptr);
    // The index counts from 0 over the listed patterns, here those at locations 3 and 5, so index
    // 1 is Washer. The signal then carries 5, the id of that entry and the location to be stored.
    screen->Patterns()->SetSelected(1);
    signal(screen, kCriteriaPatternListId, kSignalSelectChanged, 5);
    signal(screen, kCriteriaBackId, kSignalClicked);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(condition()->myParamMode, Insp::kSortSpecific);
    EXPECT_EQ(condition()->myParamSpecificPatternID, 5);
}

TEST_F(SortPatternScreens, PatternListHoldsTrainedPatternsInLocationOrder) {
    // Stored out of order on purpose, so that a list in order of storing would read G B I D and
    // fail.
    for (const auto& p : {std::pair<int32_t, const char16_t*>{7, u"G"}, {2, u"B"}, {9, u"I"},
                          {4, u"D"}})
        storePattern(p.first, p.second);
    shownBuffer(false);
    // An untrained pattern of the running inspection is not listed.
    auto* sort = static_cast<Insp::SortTool*>(inspection->findToolByName(toolName.c_str()));
    // Placed in the array directly, since makePattern would mark it as trained. It is allocated
    // from the inspection's own heap because the inspection holds it from now on. It lies between
    // locations 4 and 7, where a missing filter would show it in the middle of the names.
    sort->patterns[6] = new (inspection->heap) Insp::SortPattern(inspection->heap);
    sort->patterns[6]->setName(u"Untrained");
    SortPassCriteria* screen = home().ScreensForTest().sortPassCriteria;
    screen->FillPatterns(9);
    ASSERT_EQ(screen->PatternCount(), 4);
    std::u16string names;
    for (int32_t i = 0; i < screen->Patterns()->Count(); ++i)
        names += static_cast<PegPrompt*>(screen->Patterns()->Item(i))->Text() + u" ";
    // The loop adds a space after each name, hence the one at the end.
    EXPECT_EQ(names, u"B D G I ");
    // FillPatterns was given 9, and the entries carry their location as id, so the selected one is
    // found by location and not by its index 3.
    EXPECT_EQ(screen->Patterns()->GetSelected()->Id(), 9);
    // Four patterns of 22 pixels make 88.
    EXPECT_EQ(screen->Patterns()->ListHeight(), 88) << "22 pixels a pattern";
}

// ---- pattern editor -----------------------------------------------------------------------

TEST_F(SortPatternScreens, EditorStepsStopAtTheEnds) {
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    openOn(editor);
    struct Case {
        int32_t from;
        uint16_t button;
        int32_t to;
    };
    // Locations run from 1 to 10 and the steps do not wrap round. Both ends are tried along with a
    // step each way from 4. Nothing is stored, so stepping has to work over empty locations too.
    for (const Case& c : {Case{10, kEditNextId, 10}, Case{1, kEditPreviousId, 1},
                          Case{4, kEditNextId, 5}, Case{4, kEditPreviousId, 3}}) {
        editor->ShowLocation(c.from);
        signal(editor, c.button, kSignalClicked);
        EXPECT_EQ(editor->Location(), c.to) << c.from;
    }
    editor->ShowLocation(10);
    EXPECT_EQ(editor->Counter()->Text(), u"10\\10");
}

TEST_F(SortPatternScreens, EditorShowsStoredEmptyAndMarkedLocations) {
    storePattern(3, u"Nut");
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    openOn(editor);
    editor->ShowLocation(3);
    EXPECT_EQ(editor->NameBox()->Text(), u"Nut");
    EXPECT_NE(editor->Preview().pixels, nullptr);
    EXPECT_EQ(editor->PreviewIcon()->Parent(), editor);
    EXPECT_EQ(editor->Label()->Parent(), nullptr);
    EXPECT_NE(child(editor, kEditDeleteId), nullptr);

    // Delete only marks the location. The preview goes, the label tells of the mark and Undo is
    // offered, while the removal itself waits until the editor is left.
    signal(editor, kEditDeleteId, kSignalClicked);
    EXPECT_TRUE(editor->Marked(3));
    EXPECT_EQ(editor->Label()->Text(), sid(1506));
    EXPECT_EQ(editor->Preview().pixels, nullptr) << "the freed buffer is not drawn";
    EXPECT_EQ(editor->PreviewIcon()->Parent(), nullptr);
    EXPECT_NE(child(editor, kEditUndoId), nullptr);

    // The mark belongs to location 3, so the empty location 4 offers Add and must not take over
    // the Undo button.
    editor->ShowLocation(4);
    EXPECT_EQ(editor->NameBox()->Text(), sid(1486));
    EXPECT_EQ(editor->Label()->Text(), sid(1500));
    EXPECT_NE(child(editor, kEditAddId), nullptr);
    EXPECT_EQ(child(editor, kEditUndoId), nullptr);
    EXPECT_EQ(editor->Preview().pixels, nullptr);
}

TEST_F(SortPatternScreens, MarkAndUndoDeletesNothingAndWritesNothing) {
    storePattern(3, u"Nut");
    // Called after the pattern is stored, so that a write during the preparation cannot be taken
    // for one by the editor.
    writeOldConfig();
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    openOn(editor);
    editor->ShowLocation(3);
    signal(editor, kEditDeleteId, kSignalClicked);
    signal(editor, kEditUndoId, kSignalClicked);
    EXPECT_FALSE(editor->Marked(3));
    signal(editor, kEditHomeId, kSignalClicked);
    EXPECT_NE(SortToolGetPattern(3, toolName.c_str(), nullptr), nullptr);
    EXPECT_FALSE(configWritten());
}

TEST_F(SortPatternScreens, MarkAndLeaveDeletesResetsTheRegionAndSavesOnce) {
    // Full resolution makes the reset region differ from its plain default: 40, 40, 280, 200
    // become 80, 80, 560, 400, each counted from the imager window's corner.
    ASSERT_EQ(InspSetResolution(kFullResolution, false, 0, nullptr, 1), 0);
    storePattern(3, u"Nut");
    storePattern(6, u"Bolt");
    home().Overlay().BuildItems(nullptr);
    OverlayItem item;
    ASSERT_TRUE(home().Overlay().FindItem(10, kNoMask, item));
    // The region is moved away from its default first, or the check after the deletion would hold
    // without any reset. FindItem fills a local item, so the change counts only once UpdateItem
    // has handed it back.
    item.x1 = 5;
    item.y1 = 6;
    item.x2 = 50;
    item.y2 = 60;
    ASSERT_TRUE(home().Overlay().UpdateItem(10, item));
    writeOldConfig();
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    openOn(editor);
    editor->ShowLocation(3);
    signal(editor, kEditDeleteId, kSignalClicked);
    signal(editor, kEditBackId, kSignalClicked);
    EXPECT_EQ(editor->Parent(), nullptr);
    // The patterns screen was never opened in this test, so it is Back that brings it up.
    EXPECT_EQ(home().ScreensForTest().storedPatternsScrn->Parent(), &home())
        << "the patterns screen again";
    EXPECT_EQ(SortToolGetPattern(3, toolName.c_str(), nullptr), nullptr);
    EXPECT_FALSE(editor->Marked(3));
    ASSERT_TRUE(home().Overlay().FindItem(10, kNoMask, item));
    VC::IntBox window;
    home().Overlay().GetImagerWindow(window);
    // The default pattern region, doubled at full resolution.
    EXPECT_FLOAT_EQ(item.x1, window.p0.x + 80.0f);
    EXPECT_FLOAT_EQ(item.y1, window.p0.y + 80.0f);
    EXPECT_FLOAT_EQ(item.x2, window.p0.x + 560.0f);
    EXPECT_FLOAT_EQ(item.y2, window.p0.y + 400.0f);
    ASSERT_TRUE(configWritten());
    EXPECT_EQ(savedPatternNames(), "Bolt\n") << "the pattern is gone from the saved slot";
    // Nothing more to delete: leaving again writes nothing.
    const timespec times[2] = {{1000, 0}, {1000, 0}};
    // Sets the old time again without another save, so that configWritten can be used a second
    // time. The mark was cleared with the deletion, and leaving the editor now has nothing to do.
    ASSERT_EQ(0, utimensat(AT_FDCWD, "CONFIG.CFG", times, 0));
    openOn(editor);
    signal(editor, kEditHomeId, kSignalClicked);
    EXPECT_FALSE(configWritten());
}

// ---- stored patterns ----------------------------------------------------------------------

TEST_F(SortPatternScreens, StoringIntoAnEmptyLocationNamesItByTheLocation) {
    Insp::SortTool* sort = shownBuffer(true);
    ASSERT_NE(sort, nullptr);
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    screen->Open(kStoredPatternsStoreTaught);
    openOn(screen);
    // An empty location gets the text for storing and a proposed name made of Pattern_ and the
    // location's number, here Pattern_4. A location in use shows its own name and another action
    // text, as the next test checks.
    screen->OnLocation(4);
    EXPECT_EQ(actionText(screen), sid(1524));
    EXPECT_EQ(screen->NameLine()->Text(), u"Pattern_4");
    // Raised beforehand, so that the 0 at the end shows that the store itself clears the mark.
    ConfigChangedMark = 1;
    signal(screen, kPatternsActionId, kSignalClicked);
    const Insp::SortPattern* stored = SortToolGetPattern(4, toolName.c_str(), nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::u16string(stored->name), u"Pattern_4");
    // The store has to reach both copies: SortToolGetPattern looked in the running inspection,
    // while sort points into the shown buffer.
    ASSERT_NE(sort->getPattern(4), nullptr) << "the shown buffer has it too";
    EXPECT_EQ(sort->getPattern(Insp::kWorkingSlot)->target.valid, 0) << "taught pattern cleared";
    EXPECT_EQ(home().ScreensForTest().storedPatterns->mode, kStoredPatternsIdle);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, kNoPatternLocation);
    EXPECT_EQ(ConfigChangedMark, 0);
}

TEST_F(SortPatternScreens, MovingTheChoiceRestoresTheEarlierThumbnail) {
    storePattern(2, u"Bolt");
    shownBuffer(true);
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    screen->Open(kStoredPatternsStoreTaught);
    openOn(screen);
    // The pixels are copied out because the screen redraws its thumbnails, and a kept pointer
    // would show only the latest picture. A thumbnail has 44 by 44 pixels, stored row by row.
    const std::vector<uint16_t> own(screen->Thumbnail(2), screen->Thumbnail(2) + 44 * 44);
    const std::vector<uint16_t> empty(screen->Thumbnail(6), screen->Thumbnail(6) + 44 * 44);
    screen->OnLocation(2);
    EXPECT_EQ(actionText(screen), sid(1510));
    EXPECT_EQ(screen->NameLine()->Text(), u"Bolt");
    const std::vector<uint16_t> taught(screen->Thumbnail(2), screen->Thumbnail(2) + 44 * 44);
    EXPECT_NE(taught, own);
    // The taught pattern is shown in the chosen location only as a trial. Moving from 2 to 6 has
    // to bring back the picture of Bolt exactly and draw the taught one at 6. The pictures are
    // also compared with each other, since equal ones would prove nothing.
    screen->OnLocation(6);
    EXPECT_EQ(std::vector<uint16_t>(screen->Thumbnail(2), screen->Thumbnail(2) + 44 * 44), own);
    EXPECT_EQ(std::vector<uint16_t>(screen->Thumbnail(6), screen->Thumbnail(6) + 44 * 44), taught);
    EXPECT_NE(taught, empty);
    EXPECT_EQ(screen->NameLine()->Text(), u"Pattern_6");
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, 6);
}

TEST_F(SortPatternScreens, WithoutATaughtPatternTheActionIsGreyAndThumbnailsDoNothing) {
    shownBuffer(false);
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    screen->Open(kStoredPatternsStoreTaught);
    openOn(screen);
    EXPECT_EQ(actionText(screen), sid(1524));
    EXPECT_FALSE(screen->ActionButton()->StatusIs(kThingEnabled));
    EXPECT_EQ(screen->ActionButton()->TextBox()->LeftText()->TextColor(), 0xC618);
    // Called directly, so that the refusal is tested in OnLocation itself. With nothing to store,
    // no location may be chosen and no name line appear.
    screen->OnLocation(3);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, kNoPatternLocation);
    EXPECT_EQ(screen->NameLine()->Parent(), nullptr);
}

TEST_F(SortPatternScreens, DiscardingClearsTheTaughtPatternAndSavesNothing) {
    Insp::SortTool* sort = shownBuffer(true);
    writeOldConfig();
    // Mode and location are set by hand, without any screen, as StorePattern takes them from the
    // store object.
    home().ScreensForTest().storedPatterns->mode = kStoredPatternsStoreTaught;
    home().ScreensForTest().storedPatterns->location = 4;
    // With false the taught pattern is thrown away. The call still returns true and ends in the
    // idle state, just as a successful store does, but location 4 stays empty.
    EXPECT_TRUE(home().ScreensForTest().storedPatterns->StorePattern(false));
    EXPECT_EQ(sort->getPattern(Insp::kWorkingSlot)->target.valid, 0);
    EXPECT_EQ(SortToolGetPattern(4, toolName.c_str(), nullptr), nullptr);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, kNoPatternLocation);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->mode, kStoredPatternsIdle);
    EXPECT_FALSE(configWritten());
}

TEST_F(SortPatternScreens, ARefusedStoreKeepsModeThreeAndTheBuffer) {
    Insp::SortTool* sort = shownBuffer(true);
    // The running inspection lacks the tool of the shown buffer.
    Insp::Tool* running = inspection->findToolByName(toolName.c_str());
    // Changing the first letter makes the lookup by name fail in the running inspection, while the
    // shown buffer keeps the old name and still has the tool.
    running->name[0] = u'X';
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    screen->Open(kStoredPatternsStoreTaught);
    openOn(screen);
    screen->OnLocation(5);
    EXPECT_FALSE(home().ScreensForTest().storedPatterns->StorePattern(true));
    // A failed store must leave everything as it was, with mode, location and taught pattern
    // intact and the screen open, so that the user can try again without teaching anew.
    EXPECT_EQ(home().ScreensForTest().storedPatterns->mode, kStoredPatternsStoreTaught);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, 5);
    EXPECT_EQ(sort->getPattern(5), nullptr) << "the buffer takes it only after the store";
    EXPECT_NE(sort->getPattern(Insp::kWorkingSlot)->target.valid, 0);
    EXPECT_EQ(screen->Parent(), &home());
}

TEST_F(SortPatternScreens, AChangeOfTheRunningInspectionDropsTheChosenLocation) {
    storePattern(5, u"Nut");
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    screen->Open(kStoredPatternsBrowse);
    screen->OnLocation(5);
    // Open compares the running inspection with the one it last saw, so opening again keeps the
    // choice.
    screen->Open(kStoredPatternsBrowse);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, 5) << "same inspection: kept";
    Inspection* other = storeInspection(u"Other", 2);
    ASSERT_NE(other, nullptr);
    // Storing a second inspection is not enough; it has to become the running one. Location 5 was
    // chosen among the first inspection's patterns and means nothing in the other.
    ASSERT_EQ(GetInspectionList().SelectRunningBySlot(2), 0);
    screen->Open(kStoredPatternsBrowse);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, kNoPatternLocation);
}

TEST_F(SortPatternScreens, ThumbnailsEqualAPythonRenderingOfTheirTargets) {
    const Points points = {{-7, 3}, {5, -4}, {12, 9}, {3, 3}};
    storePattern(1, u"Bolt", points);
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    screen->Open(kStoredPatternsBrowse);
    // The script takes the output file, the width and the height, then the points as x,y pairs, so
    // the arguments end in -7,3 5,-4 12,9 3,3.
    std::string arguments = "python.ppm 44 44";
    for (const auto& p : points)
        arguments += " " + std::to_string(p.first) + "," + std::to_string(p.second);
    ASSERT_TRUE(frame_compare::writePpm("drawn.ppm", 44, 44, [&](int32_t x, int32_t y) {
        // Rows follow one another without a gap, so the pixel at x 3, y 2 has index 2 * 44 + 3 =
        // 91.
        return screen->Thumbnail(1)[y * 44 + x];
    }));
    ASSERT_EQ(RunPython("thumbnail", kPreviewScript, arguments), "ok\n");
    // The AE metric counts the pixels that differ, so 0 means that the two pictures are the same
    // pixel for pixel.
    EXPECT_EQ(frame_compare::run("compare -metric AE python.ppm drawn.ppm null:"), "0");
}

} // namespace

namespace {

TEST_F(SortPatternScreens, BrowsingOpensTheEditorOrOffersAddPattern) {
    storePattern(2, u"Bolt");
    // The regions have to exist before the teach, because the last checks look them up in the
    // overlay.
    home().Overlay().BuildItems(nullptr);
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    // The Saved Patterns node opens the browsing mode.
    GetMenuHost().OpenStoredPatterns();
    EXPECT_EQ(home().ScreensForTest().storedPatterns->mode, kStoredPatternsBrowse);
    ASSERT_NE(screen->Parent(), nullptr);
    EXPECT_EQ(screen->Instruction()->Text(), sid(1526));
    EXPECT_EQ(screen->ActionButton()->Parent(), nullptr);

    // Thumbnail ids count from 0 and locations from 1, so the first id plus 1 is location 2, and
    // plus 6 below is location 7.
    signal(screen, kPatternsFirstThumbId + 1, kSignalClicked);
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    EXPECT_EQ(editor->Parent(), screen->Parent()) << "a stored location opens the editor";
    EXPECT_EQ(editor->Location(), 2);
    // Taken off by hand and not with Back, so that none of the editor's leaving steps mix into the
    // rest of the test.
    editor->Parent()->Remove(editor);

    signal(screen, kPatternsFirstThumbId + 6, kSignalClicked);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, 7);
    EXPECT_EQ(actionText(screen), sid(1486));
    EXPECT_TRUE(screen->ActionButton()->StatusIs(kThingEnabled));
    // On an empty location the button starts a teach: the patterns screen goes away, the home
    // screen changes its layout and the status bar gives the instruction.
    signal(screen, kPatternsActionId, kSignalClicked);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_TRUE(screen->teachStarted);
    EXPECT_EQ(home().LayoutState(), 14);
    EXPECT_EQ(home().ScreensForTest().statusBar->MessageLine()->Text(), sid(1486));
    OverlayItem item;
    ASSERT_TRUE(home().Overlay().FindItem(14, kNoMask, item));
    EXPECT_EQ(item.shown, 1) << "the chosen location's region is shown";
    ASSERT_TRUE(home().Overlay().FindItem(9, kNoMask, item));
    EXPECT_EQ(item.shown, 0) << "the others are hidden";
}

// The pattern state names the screen the Saved Patterns node opens, the
// thumbnails unless it asks for the list view, and is marked done when the
// user leaves the node.
TEST_F(SortPatternScreens, SavedPatternsOpensTheStateScreenAndLeavingMarksItDone) {
    StoredPatterns* state = home().ScreensForTest().storedPatterns;
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    PegThing* listView = home().ScreensForTest().storedPatternsListViewScrn;
    // The rest of the test holds only for a state that does not ask for the list view, so this is
    // made sure of first.
    ASSERT_FALSE(state->OpensListView());
    EXPECT_FALSE(state->IsDone());
    SavedPatternsAction();
    EXPECT_NE(screen->Parent(), nullptr);
    EXPECT_EQ(listView->Parent(), nullptr);
    EXPECT_EQ(state->mode, kStoredPatternsBrowse);
    EXPECT_FALSE(state->IsDone());
    // Leaving does two things, taking the screen off and marking the state done. The mark then
    // stays until Reset.
    SavedPatternsLeave();
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_TRUE(state->IsDone());
    // A new running inspection starts the state again.
    state->Reset();
    EXPECT_FALSE(state->IsDone());
}

TEST_F(SortPatternScreens, CornerButtonsStandWhereTheScreenPutsThem) {
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    const PegRect help = child(screen, kPatternsHelpId)->Rect();
    // This rectangle hides the fixture's home() for the rest of the test, so the home screen can't
    // be reached by that name below. The bounds 10 and 390 belong to a screen 400 pixels wide.
    const PegRect home = child(screen, kPatternsHomeId)->Rect();
    EXPECT_LT(help.left, 10) << "Help at the top-left corner";
    EXPECT_GT(home.right, 390) << "Home at the top-right corner";
    EXPECT_EQ(help.top, home.top);
}

TEST_F(SortPatternScreens, EditorRenamesThroughTheNameEditor) {
    storePattern(3, u"Nut");
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    openOn(editor);
    editor->ShowLocation(3);
    signal(editor, kEditRenameId, kSignalClicked);
    // The name editor belongs to the menu host, and the same object is used again for the second
    // rename below.
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    ASSERT_NE(entry->Parent(), nullptr);
    EXPECT_EQ(entry->GetText(), u"Nut");
    EXPECT_EQ(entry->EditBox()->MaxLength(), 31) << "no longer than a pattern takes";
    entry->SetText(u"Hex nut");
    signal(entry, kNameDoneId, kSignalClicked);
    EXPECT_EQ(entry->Parent(), nullptr);
    EXPECT_EQ(std::u16string(SortToolGetPattern(3, toolName.c_str(), nullptr)->name), u"Hex nut");
    EXPECT_EQ(editor->NameBox()->Text(), u"Hex nut");
    // The new name must also reach the details window, which is marked to be laid out again.
    EXPECT_EQ(home().ScreensForTest().inspDetailsWnd->layoutDirty, 1);

    signal(editor, kEditRenameId, kSignalClicked);
    // An empty name is refused with a box and the earlier name stays. No answer is queued here, so
    // the box is still open when its texts are read, and TearDown closes it.
    entry->SetText(u"");
    signal(entry, kNameDoneId, kSignalClicked);
    ASSERT_NE(home().messageBox->Parent(), nullptr);
    EXPECT_EQ(home().messageBox->Box()->TitleBox()->Text(), sid(1231));
    EXPECT_EQ(home().messageBox->Box()->TextBox()->Text(), sid(1519));
    EXPECT_EQ(home().messageBox->Box()->ButtonStyle(), kBoxOk);
    EXPECT_EQ(std::u16string(SortToolGetPattern(3, toolName.c_str(), nullptr)->name), u"Hex nut");
}

TEST_F(SortPatternScreens, FullViewTakesTheScreenAndBackLeavesIt) {
    storePattern(3, u"Nut");
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    openOn(editor);
    editor->ShowLocation(3);
    // Kept to show that leaving the full view brings the preview back to the same place.
    const PegRect normal = editor->PreviewIcon()->Rect();
    signal(editor, kEditFullViewId, kSignalClicked);
    EXPECT_EQ(editor->PreviewIcon()->Rect(), editor->Rect());
    EXPECT_EQ(editor->Preview().width, editor->Rect().Width());
    // Home and Next are taken off in the full view, so Back is the way out. There it ends only the
    // full view and must not close the editor.
    EXPECT_EQ(child(editor, kEditHomeId), nullptr);
    EXPECT_EQ(child(editor, kEditNextId), nullptr);
    ASSERT_NE(child(editor, kEditBackId), nullptr) << "full view can be left";
    signal(editor, kEditBackId, kSignalClicked);
    EXPECT_EQ(editor->Parent(), &home()) << "Back in full view stays on the screen";
    EXPECT_EQ(editor->PreviewIcon()->Rect(), normal);
    EXPECT_NE(child(editor, kEditHomeId), nullptr);
}

TEST_F(SortPatternScreens, AddPatternInTheEditorStartsTheTeach) {
    SortPatternEditScrn* editor = home().ScreensForTest().sortPatternEditScrn;
    StoredPatternsScrn* screen = home().ScreensForTest().storedPatternsScrn;
    // Both screens are opened, the editor last, because starting a teach from the editor has to
    // close the patterns screen beneath it as well.
    openOn(screen);
    openOn(editor);
    editor->ShowLocation(8);
    signal(editor, kEditAddId, kSignalClicked);
    EXPECT_EQ(editor->Parent(), nullptr);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_TRUE(screen->teachStarted);
    EXPECT_EQ(home().ScreensForTest().storedPatterns->location, 8);
    // The layout differs from the 14 reached when the patterns screen starts the teach, although
    // the message is the same.
    EXPECT_EQ(home().LayoutState(), 13);
    EXPECT_EQ(home().ScreensForTest().statusBar->MessageLine()->Text(), sid(1486));
}

} // namespace

namespace {

TEST_F(SortPatternScreens, LeavingTheNodeGivesTheShownBufferTheRunningCriterion) {
    storePattern(2, u"Bolt");
    condition()->myParamMode = Insp::kSortOr;
    // Copied while the criterion is still kSortOr, so the buffer can show kSortAnd at the end only
    // if leaving the node has passed it on.
    shownBuffer(false);
    PassCriteriaAction();
    SortPassCriteria* screen = home().ScreensForTest().sortPassCriteria;
    ASSERT_NE(screen->Parent(), nullptr);
    // Entry 2 stands for kSortAnd. Home stores it in the running inspection, which is checked
    // before the node is left so that a failure there is not blamed on the passing on.
    signal(screen, kCriteriaListId, kSignalSelectChanged, 2);
    signal(screen, kCriteriaHomeId, kSignalClicked);
    ASSERT_EQ(condition()->myParamMode, Insp::kSortAnd);
    ConfigChangedMark = 1;
    PassCriteriaLeave();
    // The shown buffer's Test tool takes the running inspection's criterion.
    Inspection& shown = GetCurrentInspBuf().inspection;
    // The condition is kept under the tool it belongs to, so the Sort tool has to come from the
    // shown buffer as well; the running inspection's tool is another object.
    const Insp::Tool* sort = shown.findToolByName(toolName.c_str());
    const Insp::TestTool* test = shown.getTestTool(kTheTestToolName);
    ASSERT_NE(sort, nullptr);
    ASSERT_NE(test, nullptr);
    const auto* shownCondition =
        static_cast<const Insp::SortToolCondition*>(test->getCondition(sort));
    ASSERT_NE(shownCondition, nullptr);
    EXPECT_EQ(shownCondition->myParamMode, Insp::kSortAnd);
}

} // namespace
