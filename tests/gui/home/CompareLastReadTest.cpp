// "Show last read data" of the compare data screen over the main frame's
// shown buffer: the first code read offered with Yes and No, the marks kept
// only for data of the same length, and Yes storing the data with them.

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "inspection/Barcode.h"
#include "inspection/BarcodeTool.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/StoredInspections.h"
#include "support/ViewHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Exercises the compare data screen with a code planted in the main frame's active inspection
// buffer, as though a run had just read it. Two sides have to agree: the stored inspection holds
// the compare data ABCD, and the buffer's inspection holds the Barcode tool whose result the
// screen offers. SetUp prepares both and then gives the screen its editor. Tests call readCode,
// click the last read button, answer Yes or No, and compare storedText with what was expected. One
// shell serves the whole suite, so every test clears tools, inspections and the change mark behind
// it.
class CompareLastRead : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shell = new ViewHomeShell("lastread"); }
    static void TearDownTestSuite() { delete shell; }
    void SetUp() override {
        ASSERT_TRUE(shell->started);
        // Emptied first, so that nothing from an earlier test stands beside the inspection stored
        // next.
        emptyInspectionList(kBarcodeProductLine);
        Inspection* running = storeInspection(u"Codes", 1);
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(AddBarcodeTool(running), 0);
        const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
        ASSERT_EQ(BarcodeToolSetCompareData(nullptr, abcd, 4, nullptr, 0, nullptr, 0), 0);
        // The buffer belongs to the shared shell and outlives a test; clearing it leaves the tool
        // appended next as its only one.
        inspection().removeAllTools();
        tool =
            static_cast<Insp::BarcodeTool*>(appendTool(inspection(), Insp::kBarcodeTool, u"Marq"));
        ASSERT_NE(tool, nullptr);
        editor = new AdvEditBox(PegRect(0, 0, 300, 100), kSharedEditBoxId, 264, nullptr, 0,
                                kSharedEditCapacity, true, true);
        screen = std::make_unique<MarqSetCompareDataScrn>();
        // The screen has to be given the editor before PlaceEditor can put it in place.
        screen->SetSharedParts(editor, nullptr, nullptr);
        screen->PlaceEditor();
        // Cleared last, so a mark raised during the preparation is not taken for a change made by
        // the test.
        ConfigChangedMark = 0;
    }
    void TearDown() override {
        // The screen goes first, while the tools and inspections it works on still exist.
        screen.reset();
        inspection().removeAllTools();
        GetInspectionList().Clear();
        ConfigChangedMark = 0;
    }
    static Inspection& inspection() { return GetMainFrame()->GetActiveInspBuf()->inspection; }

    void readCode(const char* text) {
        BlockHeap* heap = inspection().heap;
        // Built on the inspection's own block heap, the one also handed to the barcode, instead of
        // on the general heap.
        auto* code = new (heap) Insp::Barcode(heap);
        Insp::CodeData data;
        data.data = text;
        // The count leaves out the terminating zero, so the length compared with the stored data
        // is that of the text: 5 for ABCDE.
        data.count = int32_t(std::strlen(text));
        ASSERT_EQ(code->storeData(data, false), 0);
        // Slot 0 is replaced and the count set to 1 each time, so the code given last is the first
        // and only one offered.
        tool->myResultBarcodes[0] = code;
        tool->myResultBarcodeCount = 1;
    }
    void click(uint16_t id) {
        PegThing* button = nullptr;
        for (PegThing* c = screen->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                button = c;
        ASSERT_NE(button, nullptr) << id;
        // The signal goes straight to the screen with the button as its source, so neither a
        // position nor the presentation manager is involved; the button only has to be a child of
        // the screen.
        PegMessage m(SignalType(id, kSignalClicked), 0, screen.get());
        m.source = button;
        screen->Message(m);
    }
    static std::string storedText() {
        auto record = std::make_unique<CompareRecord>();
        EXPECT_EQ(BarcodeToolGetCompareRecord(*record, nullptr, nullptr), 0);
        // Built with the record's own length, as the bytes need not end in a zero.
        return std::string(reinterpret_cast<const char*>(record->bytes()), record->length);
    }

    static ViewHomeShell* shell;
    Insp::BarcodeTool* tool = nullptr;
    AdvEditBox* editor = nullptr;
    std::unique_ptr<MarqSetCompareDataScrn> screen;
};

ViewHomeShell* CompareLastRead::shell = nullptr;

TEST_F(CompareLastRead, YesStoresTheCodeWithTheMarksThatFitItsLength) {
    const struct {
        const char* what;
        const char* code;
        // The stored data are four characters long and carry one mark. ABCDE has five, so the mark
        // goes; AXCD has four, so the mark at position 1 stays and Yes stores a mask with it.
        int32_t marks;
        bool masked;
    } cases[] = {
        {"another length drops the marks", "ABCDE", 0, false},
        {"the same length keeps them", "AXCD", 1, true},
    };
    const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
    for (const auto& c : cases) {
        // Each round starts again from ABCD without a mask, since the Yes of the round before has
        // stored other data. Reload brings that into the editor before the mark is added.
        ASSERT_EQ(BarcodeToolSetCompareData(nullptr, abcd, 4, nullptr, 0, nullptr, 0), 0);
        screen->Reload();
        editor->AddMark(1);
        readCode(c.code);
        click(kCompareLastReadId);
        ASSERT_TRUE(screen->ConfirmMode()) << c.what;
        EXPECT_EQ(screen->Question()->Text(), u"Do you want to set this data to compare?");
        EXPECT_EQ(screen->YesButton()->Parent(), screen.get()) << c.what;
        EXPECT_EQ(screen->NoButton()->TextBox()->LeftText()->Text(), u"No") << c.what;
        // Checked before Yes: the marks are already settled when the question is put.
        EXPECT_EQ(editor->MarkCount(), c.marks) << c.what;

        click(kCompareYesId);
        EXPECT_FALSE(screen->ConfirmMode()) << c.what;
        EXPECT_EQ(ConfigChangedMark, 1) << c.what;
        EXPECT_EQ(storedText(), c.code) << c.what;
        EXPECT_EQ(BarcodeToolIsCompareMaskEnabled(nullptr, nullptr), c.masked) << c.what;
        ConfigChangedMark = 0;
    }
}

TEST_F(CompareLastRead, NoLeavesTheStoredDataAsTheyWere) {
    // As long as the stored ABCD, so only the contents can tell whether the answer No was kept.
    readCode("WXYZ");
    click(kCompareLastReadId);
    click(kCompareNoId);
    EXPECT_FALSE(screen->ConfirmMode());
    EXPECT_EQ(storedText(), "ABCD");
    EXPECT_EQ(ConfigChangedMark, 0);
    ASSERT_EQ(editor->DataLength(), 4) << "the stored data shown again";
}

} // namespace
