// The Data To Export screen driven as a user does, over each product line
// and edition, with the CONFIG.CFG it saves read back by python's tarfile
// and xmllint, its writes counted by inotify.

#include "gui/comms/DataExportSelScrn.h"

#include "CommsScreenTesting.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScrollBar.h"
#include "shell/widgets/DualTextButton.h"
#include "support/ConfigWrites.h"
#include "support/FrameScreen.h"
#include "support/PythonOracle.h"
#include "support/RecordingSettingsHooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <vector>

namespace {

// Ids of buttons that are direct children of the screen, which is where press() looks for them.
// Back has two meanings: on a tool page it returns to page 0, on page 0 it leaves the screen.
constexpr uint16_t kHomeId = 2002;
constexpr uint16_t kHelpId = 2003;
constexpr uint16_t kBackId = 2004;
// Text colours of a row that takes touches and of a greyed one. The frame lines around rows are
// checked against kGrey as well.
constexpr COLORVAL kYellow = 0xFFE0;
constexpr COLORVAL kGrey = 0x8410;

// The model's product field: bit 0 the general-inspection line, bit 1 the
// barcode-reader line.
constexpr uint32_t kNoLine = 0;
constexpr uint32_t kTolvLine = 1;
constexpr uint32_t kMarqLine = 2;
// The bits combine: 1 | 2 = 3. The edition then decides which line's rows appear.
constexpr uint32_t kBothLines = 3;

// These have to match the Obj names in the saved DataToExport node exactly. The tests compare
// whole maps, so a flag that is saved but absent here, or listed here but not saved, fails the
// comparison.
const char* const kExportKeys[] = {
    "PassFailEnabled",
    "InspNameEnabled",
    "ToolResultEnabled",
    "SensorResultNameEnabled",
    "SensorResultPassFailEnabled",
    "SensorResultExecTimeEnabled",
    "FrameNumberEnabled",
    "InspTimeEnabled",
    "AreaCountEnabled",
    "AreaRangeEnabled",
    "BlemishCountEnabled",
    "BlemishEdgeLenRangeEnabled",
    "MatchCountEnabled",
    "MatchPercentEnabled",
    "SortCountEnabled",
    "SortPercentMatchEnabled",
    "SortNumbersEnabled",
    "SortNamesEnabled",
    "BarcodeCountEnabled",
    "BarcodeTypeEnabled",
    "BarcodeDataEnabled",
    "BarcodeDataLengthEnabled",
};

using Flags = std::map<std::string, std::string>;

// A fresh sensor's selection: the tool results with each tool's count,
// the Sort names and the barcode data.
Flags defaultFlags() {
    // Values are text because saved() reads them from the XML as text. All 22 keys start at "0"
    // and six are then raised, so a test states just its differences from this map.
    Flags flags;
    for (const char* key : kExportKeys)
        flags[key] = "0";
    for (const char* key : {"ToolResultEnabled", "AreaCountEnabled", "MatchCountEnabled",
                            "BlemishCountEnabled", "SortNamesEnabled", "BarcodeDataEnabled"})
        flags[key] = "1";
    return flags;
}

// One screen object serves a whole test, through several openings and model changes. Its boxes
// hold the edits until Home, or Back on page 0, leaves the screen; changed flags are stored and
// CONFIG.CFG is written then. Tool t has its arrow at id 4013 + t and its page at t + 1:
// ToolArrow(3), id 4016, leads to page 4.
struct DataExport : CommsScreenTest {
    void SetUp() override {
        // The base goes first: it makes the working folder and sets the 400 x 300 logical screen
        // that Relayout uses below.
        CommsScreenTest::SetUp();
        useModel(Edition::Tolv, kTolvLine);
        screen = new DataExportSelScrn;
        screen->Relayout(LogicalScreenRect());
    }
    void TearDown() override {
        // The screen is taken off its parent before it is deleted, because the toolkit is a
        // fixture member and outlives TearDown; it must not keep a pointer to a deleted child.
        if (screen->Parent() != nullptr)
            screen->Parent()->Remove(screen);
        delete screen;
        // The edition is global state, so it ends at Marq whichever one the test chose.
        SetEdition(Edition::Marq);
        CommsScreenTest::TearDown();
    }
    static void useModel(Edition edition, uint32_t productLine) {
        SetEdition(edition);
        // The model is set before SetDefaults because the defaults depend on it. The third field
        // is the product line; the next two give the model its serial port and Ethernet, as in
        // SetPorts.
        GetDeviceModelInfo().SetFields(2, 0, productLine, 1, 1, 3, 0, 2);
        GetDeviceSettings().SetDefaults();
    }
    // As the menu entry opens it.
    void open() {
        // Loading comes before adding, so the screen appears with the stored flags and not with
        // boxes left over from an earlier opening.
        screen->LoadSettings();
        kit.pm->Add(screen);
        kit.pump();
    }
    DataExportCheckListInternal* general() const { return screen->General(); }
    PegCheckBox* box(int32_t page, uint16_t id) const { return screen->Body(page)->Box(id); }

    // The labels of a page from top to bottom.
    std::vector<std::u16string> rows(int32_t page) const {
        // Child order need not be screen order, so the rows are sorted by their top edge. The
        // arrows are neither check boxes nor prompts and drop out.
        std::vector<const PegThing*> shown;
        for (PegThing* c = screen->Body(page)->First(); c != nullptr; c = c->Next())
            if (dynamic_cast<PegCheckBox*>(c) != nullptr || dynamic_cast<PegPrompt*>(c) != nullptr)
                shown.push_back(c);
        std::sort(shown.begin(), shown.end(), [](const PegThing* a, const PegThing* b) {
            return a->Rect().top < b->Rect().top;
        });
        std::vector<std::u16string> texts;
        for (const PegThing* t : shown) {
            if (auto* b = dynamic_cast<const PegCheckBox*>(t))
                texts.push_back(b->Text());
            else
                texts.push_back(static_cast<const PegPrompt*>(t)->Text());
        }
        return texts;
    }
    // Scrolls the page to the row, then touches it.
    void tap(PegThing* row) {
        ASSERT_NE(row, nullptr);
        // The row must be on the page now shown, since it is that page's window that gets
        // scrolled.
        PegWindow* window = screen->Window(screen->Page());
        const PegRect client = window->ClientRect();
        // Scrolls by just the part that sticks out: with the client area ending at 250, a row
        // ending at 279 moves the page on by 29. Click reads the rectangle afresh, so it hits the
        // row's new place.
        if (row->Rect().bottom > client.bottom)
            window->ScrollTo(0, window->ScrollTop() + row->Rect().bottom - client.bottom);
        else if (row->Rect().top < client.top)
            window->ScrollTo(0, window->ScrollTop() - (client.top - row->Rect().top));
        Click(row);
    }
    void press(uint16_t id) { Click(Child(screen, id)); }

    // The flags of the DataToExport node as the saved CONFIG.CFG holds them.
    Flags saved() const {
        // The tar archive starts 3072 bytes into the file. The script takes DevConf.xml out of it,
        // lets xmllint select the Obj elements of the DataToExport node and prints a name and a
        // value for each.
        static const char* const script = R"PY(import io, re, subprocess, sys, tarfile
data = open(sys.argv[1], 'rb').read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], 'wb').write(archive.extractfile('DevConf.xml').read())
nodes = subprocess.run(['xmllint', '--xpath', '//Node[@type="DataToExport"]/Obj', sys.argv[2]],
                       capture_output=True, text=True).stdout
for obj in re.findall(r'<Obj [^>]*>', nodes):
    print(re.search(r'name="([^"]*)"', obj).group(1), re.search(r'val="([^"]*)"', obj).group(1))
)PY";
        std::istringstream lines(RunPython(folder + "/flags", script,
                                           folder + "/CONFIG.CFG " + folder + "/DevConf.xml"));
        Flags flags;
        // Words are read in pairs, so a blank value would shift the pairs after it; the flags are
        // "0" or "1".
        for (std::string key, value; lines >> key >> value;)
            flags[key] = value;
        return flags;
    }

    DataExportSelScrn* screen = nullptr;
};

using Texts = std::vector<std::u16string>;

// Marq looks at bit 1 of the product field and Tolv at bit 0. With both bits set the edition's own
// line shows; with just the other edition's bit, or none, five common rows remain and there are no
// arrows.
TEST_F(DataExport, GeneralRowsFollowTheProductLineTheEditionReads) {
    const Texts barcodeLine = {u"Pass/Fail Output", u"Inspection Name", u"Sensor Result",
                               u"Barcode",          u"Frame #",         u"Inspection Time (ms)"};
    const Texts tolvLine = {u"Pass/Fail Output",
                            u"Inspection Name",
                            u"Sensor Result",
                            u"Name",
                            u"Pass / Fail",
                            u"Area",
                            u"Blemish",
                            u"Match",
                            u"Sort",
                            u"Sensor Execution Time (ms)",
                            u"Frame #",
                            u"Inspection Time (ms)"};
    const Texts neither = {u"Pass/Fail Output", u"Inspection Name", u"Sensor Result", u"Frame #",
                           u"Inspection Time (ms)"};
    struct Case {
        const char* what;
        Edition edition;
        uint32_t line;
        const Texts* rows;
        std::vector<uint16_t> arrows;
    } const cases[] = {
        {"barcode line, barcode edition", Edition::Marq, kMarqLine, &barcodeLine, {4017}},
        {"both bits, barcode edition", Edition::Marq, kBothLines, &barcodeLine, {4017}},
        {"product bit 0, barcode edition", Edition::Marq, kTolvLine, &neither, {}},
        {"no line, barcode edition", Edition::Marq, kNoLine, &neither, {}},
        {"product bit 0, general edition",
         Edition::Tolv,
         kTolvLine,
         &tolvLine,
         {4013, 4014, 4015, 4016}},
        {"both bits, general edition",
         Edition::Tolv,
         kBothLines,
         &tolvLine,
         {4013, 4014, 4015, 4016}},
        {"barcode line, general edition", Edition::Tolv, kMarqLine, &neither, {}},
    };
    // The same screen is reopened for each case, so opening has to rebuild the rows for the new
    // model. Removing it at the end of the loop lets the next open() add it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useModel(c.edition, c.line);
        open();
        EXPECT_EQ(rows(0), *c.rows);
        std::vector<uint16_t> arrows;
        for (PegThing* t = general()->First(); t != nullptr; t = t->Next())
            if (dynamic_cast<DualTextButton*>(t) != nullptr)
                arrows.push_back(t->Id());
        std::sort(arrows.begin(), arrows.end());
        EXPECT_EQ(arrows, c.arrows);
        // Twelve rows are taller than the page; six are not.
        PegScrollBar* bar = screen->Window(0)->VerticalBar();
        // A bar may be missing or exist without a parent; both count as not shown.
        EXPECT_EQ(bar != nullptr && bar->Parent() != nullptr, c.rows->size() == 12);
        kit.pm->Remove(screen);
    }
}

TEST_F(DataExport, ToolPagesListTheirFieldsInTheExportedOrder) {
    // Entry 0 is a placeholder that makes the index equal the page number. kDataExportPages must
    // not exceed the six entries. The barcode page is checked too, though the general line has no
    // arrow leading to it.
    const Texts pages[] = {
        {},
        {u"Count", u"Area Range"},
        {u"Count", u"Edge Length Range"},
        {u"Count", u"Percent Match Range"},
        {u"Count", u"Percent Match Range", u"All Found Pattern Numbers",
         u"All Found Pattern Names"},
        {u"Barcode Count", u"Data Length", u"Symbol Type", u"Barcode Data"},
    };
    open();
    for (int32_t page = 1; page < kDataExportPages; ++page)
        EXPECT_EQ(rows(page), pages[page]) << page;
}

TEST_F(DataExport, BarcodeLineRowsSitOnTheArrowPictureGridAndSensorResultFramesItsSubRow) {
    useModel(Edition::Marq, kMarqLine);
    FrameScreen frame;
    open();
    // The page stands 5 pixels below the window body (5, 50, 395, 250) and
    // ends 8 below it; one indentation unit is 391 / 12 = 32 pixels.
    EXPECT_EQ(screen->Window(0)->Rect(), PegRect(5, 55, 395, 258));
    // Rows are 30 pixels high and start 31 apart: row n begins at 57 + 31n, so Barcode (row 3) is
    // at 150 and Inspection Time (row 5) at 212. The sub row is indented by one unit, 42 + 32 =
    // 74. The 24-pixel arrow is centred in its row, with 3 pixels above and below.
    EXPECT_EQ(box(0, 4000)->Rect(), PegRect(42, 57, 335, 86));
    EXPECT_EQ(general()->ToolPrompt(4)->Rect(), PegRect(74, 150, 335, 179));
    EXPECT_EQ(general()->ToolArrow(4)->Rect(), PegRect(335, 153, 360, 176));
    EXPECT_EQ(box(0, 4003)->Rect(), PegRect(42, 212, 335, 241));
    EXPECT_EQ(general()->Rect().bottom, 243);

    frame.draw(kit.pm);
    // Sensor Result (row 2) is framed down to the Barcode row below it.
    for (int32_t y : {118, 150, 180})
        EXPECT_EQ(frame.at(34, y), kGrey) << y;
    for (int32_t x : {34, 200, 374})
        EXPECT_EQ(frame.at(x, 180), kGrey) << x;
    // Pass/Fail Output has its own frame; the prompt has none.
    EXPECT_EQ(frame.at(34, 56), kGrey);
    EXPECT_EQ(frame.at(200, 87), kGrey);
    // A frame of the prompt's own would have its corner here: 8 pixels left of 74 and 1 above 150,
    // the same offsets that put Sensor Result's corner at 34, 118.
    EXPECT_NE(frame.at(66, 149), kGrey);
}

TEST_F(DataExport, LeavingWithoutAChangeWritesNothing) {
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ(std::system("cp CONFIG.CFG before.cfg"), 0);
    // Hooks and watch start after the reference file is written, so that write is not counted.
    RecordingSettingsHooks hooks;
    ConfigWrites writes;
    ASSERT_TRUE(writes.watching());
    for (uint16_t leave : {kHomeId, kBackId}) {
        SCOPED_TRACE(leave);
        open();
        // A box turned over twice is back where it was.
        tap(general()->ToolArrow(2));
        ASSERT_EQ(screen->Page(), 3);
        tap(box(3, 4001));
        tap(box(3, 4001));
        press(kBackId);
        ASSERT_EQ(screen->Page(), 0);
        tap(box(0, 4000));
        tap(box(0, 4000));
        press(leave);
        EXPECT_EQ(screen->Parent(), nullptr);
    }
    EXPECT_EQ(gHomeCounts.home, 1);
    EXPECT_EQ(gHomeCounts.back, 1);
    // The three checks catch different slips: the hooks a store in memory, the watch a rewrite
    // with identical bytes, and cmp a change in content.
    EXPECT_TRUE(hooks.take().empty()) << "a flag was stored";
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(std::system("cmp -s CONFIG.CFG before.cfg"), 0) << "CONFIG.CFG was written";
}

TEST_F(DataExport, ToolPageToggleKeptOverBackAndSavedOnceWithEveryPageOnHome) {
    RecordingSettingsHooks hooks;
    ConfigWrites writes;
    ASSERT_TRUE(writes.watching());
    open();
    tap(box(0, 4000)); // Pass/Fail Output on
    tap(general()->ToolArrow(0));
    ASSERT_EQ(screen->Page(), 1);
    tap(box(1, 4001)); // Area Range on
    press(kBackId);
    EXPECT_EQ(screen->Page(), 0);
    EXPECT_EQ(screen->Parent(), kit.pm) << "Back from a tool page stays on the screen";
    // Reads the setting, not the box: the tick lives in the box alone until the screen is left.
    EXPECT_EQ(DevSettingsGetExportAreaRangeEnabled(), 0) << "Back from a tool page stores nothing";
    tap(general()->ToolArrow(3));
    ASSERT_EQ(screen->Page(), 4);
    tap(box(4, 4003)); // All Found Pattern Names off
    press(kBackId);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(ConfigExists());

    press(kHomeId);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.home, 1);
    EXPECT_EQ(gHomeCounts.back, 0);
    EXPECT_EQ(writes.count(), 1);
    Flags expected = defaultFlags();
    // Three boxes changed on three pages; the other 19 flags must be saved at their defaults.
    expected["PassFailEnabled"] = "1";
    expected["AreaRangeEnabled"] = "1";
    expected["SortNamesEnabled"] = "0";
    EXPECT_EQ(saved(), expected);
    // One store for each changed box, as on leaving (3, 1).
    ASSERT_EQ(hooks.contexts.size(), 3u);
    for (const RecordingSettingsHooks::Context& c : hooks.contexts)
        EXPECT_EQ(std::make_pair(c.ctxA, c.ctxB), std::make_pair(3, 1));
}

TEST_F(DataExport, SensorResultClearedGreysSubRowsDropsArrowsAndStillSavesThem) {
    ConfigWrites writes;
    open();
    // This pointer is used again after the screen has been closed and reopened, so the screen must
    // keep its box objects between openings.
    PegCheckBox* name = box(0, 4005);
    tap(name); // Name on
    tap(general()->ToolArrow(0));
    tap(box(1, 4000)); // Area Count off
    press(kBackId);
    tap(box(0, 4004)); // Sensor Result off

    for (uint16_t id : {4005, 4006, 4007}) {
        EXPECT_EQ(box(0, id)->TextColor(), kGrey) << id;
        EXPECT_FALSE(box(0, id)->StatusIs(kThingEnabled)) << id;
    }
    for (int32_t tool = 0; tool < DataExportCheckListInternal::kToolRows; ++tool) {
        EXPECT_EQ(general()->ToolPrompt(tool)->TextColor(), kGrey) << tool;
        // The arrows are detached, not deleted: they can still be asked for their parent, and they
        // return when Sensor Result is ticked.
        EXPECT_EQ(general()->ToolArrow(tool)->Parent(), nullptr) << tool;
    }
    EXPECT_EQ(rows(0).size(), 12u) << "the sub rows stay, greyed";
    tap(name);
    EXPECT_TRUE(name->IsChecked()) << "a greyed row takes no touch";

    // The screen is on page 0, so this Back leaves and saves. Clearing Sensor Result must not
    // reset the flags below it: Name stays "1" and Area Count "0" in the file.
    press(kBackId);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.back, 1);
    EXPECT_EQ(writes.count(), 1);
    Flags expected = defaultFlags();
    expected["ToolResultEnabled"] = "0";
    expected["SensorResultNameEnabled"] = "1";
    expected["AreaCountEnabled"] = "0";
    EXPECT_EQ(saved(), expected);

    // Opened again, the rows are grey at once; ticking Sensor Result brings
    // the arrows back.
    open();
    EXPECT_EQ(general()->ToolArrow(0)->Parent(), nullptr);
    EXPECT_EQ(name->TextColor(), kGrey);
    // Undoes the clearing that was saved, and the sub rows and arrows follow at once, without
    // leaving the screen.
    tap(box(0, 4004));
    EXPECT_EQ(general()->ToolArrow(0)->Parent(), general());
    EXPECT_EQ(name->TextColor(), kYellow);
    EXPECT_TRUE(name->StatusIs(kThingEnabled));
}

TEST_F(DataExport, BarcodeArrowGoesWithSensorResultAndItsPageKeepsItsEdits) {
    useModel(Edition::Marq, kMarqLine);
    open();
    tap(general()->ToolArrow(4));
    ASSERT_EQ(screen->Page(), 5);
    // Data Length is the second row of this page although its id is 4003.
    tap(box(5, 4003)); // Data Length on
    press(kBackId);
    tap(box(0, 4004)); // Sensor Result off
    EXPECT_EQ(general()->ToolArrow(4)->Parent(), nullptr);
    EXPECT_EQ(general()->ToolPrompt(4)->TextColor(), kGrey);
    // Leaving by Home saves the barcode page's edit although its arrow is gone by now.
    press(kHomeId);
    Flags expected = defaultFlags();
    expected["ToolResultEnabled"] = "0";
    expected["BarcodeDataLengthEnabled"] = "1";
    EXPECT_EQ(saved(), expected);
}

TEST_F(DataExport, ArrowIsIgnoredWhileSensorResultIsClearedAndHelpShowsTheTopic) {
    open();
    DataExportCheckListInternal* body = general();
    // Fetched while the arrow is still attached. Once Sensor Result is cleared a tap can't reach
    // it, so the click is handed straight to the body, with the arrow as its source.
    PegThing* arrow = body->ToolArrow(1);
    tap(box(0, 4004)); // Sensor Result off
    // A click that reaches the body even so opens nothing.
    PegMessage click(SignalType(4014, kSignalClicked));
    click.source = arrow;
    body->Message(click);
    EXPECT_EQ(screen->Page(), 0);
    press(kHelpId);
    EXPECT_EQ(gHomeCounts.help, 1);
    EXPECT_EQ(screen->Title()->Text(), u"Data To Export");
}

} // namespace
