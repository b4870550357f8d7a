/*
 * Checks which nodes a menu page lists on a given device model, where its back step leads, what
 * the tool page shows for the selected tool, and which page the main menu's inspection button
 * opens. The first two tests describe a device as a Model, and setUp writes it into the global
 * device information and a new inspection list, so a page has to be looked up after setUp. The
 * tool tests fill the inspection list themselves and also work on the shared selected-tool
 * reference, which outlives a single case.
 */
#include "shell/menu/MenuPageTable.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "support/FakeMenuHost.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies a list that ends in 0 and leaves the 0 out, so a list that starts with 0 gives an empty
// vector. The pointer itself must not be null.
std::vector<int32_t> nodes(const int32_t* list) {
    std::vector<int32_t> v;
    for (; *list != 0; ++list)
        v.push_back(*list);
    return v;
}

// A page that is not found becomes {-1}, which keeps it apart from a page that exists but has no
// nodes and gives {}. Page 12 is expected to be missing, page 4 of kTolvFirst to be empty.
std::vector<int32_t> pageNodes(int32_t page) {
    const MenuPage* p = FindMenuPage(page);
    return p != nullptr ? nodes(p->children()) : std::vector<int32_t>{-1};
}

// The emulated model and what the running inspection holds.
struct Model {
    // Only labels a failed check; setUp does not use it.
    const char* name;
    Edition edition;
    uint32_t productLine; // 2 the barcode line
    uint32_t generation;
    bool serial, ethernet;
    uint32_t outputField; // 1: two outputs, 2: three
    bool areaTool, locateTool;
};

// Returns void because ASSERT_NE needs that. A failed assertion ends setUp alone, and the calling
// test still goes on to its own check.
void setUp(const Model& m) {
    emptyInspectionList(m.productLine, m.edition, m.generation);
    // Repeats the generation and product line given to the inspection list, so that both describe
    // the same device. The two ports go in as 1 or 0.
    GetDeviceModelInfo().SetFields(m.generation, 0, m.productLine, m.serial ? 1 : 0,
                                   m.ethernet ? 1 : 0, 1, 0, m.outputField);
    Inspection* inspection = storeInspection(u"Menu", 1);
    ASSERT_NE(inspection, nullptr);
    if (m.locateTool) {
        ASSERT_NE(appendTool(*inspection, Insp::kLocateTool, u"Locate"), nullptr);
    }
    if (m.areaTool) {
        ASSERT_NE(appendTool(*inspection, Insp::kAreaTool, u"Area"), nullptr);
    }
}

const Model kBarcodeFull = {"barcode, Ethernet", Edition::Marq, 2, 2, true, true, 2, false, false};
const Model kBarcodeFirst = {
    "barcode first generation, serial", Edition::Marq, 2, 1, true, false, 1, false, false};
const Model kBarcodeBare = {
    "barcode, no ports", Edition::Marq, 2, 2, false, false, 1, false, false};
const Model kSensorLine = {"other line, serial", Edition::Marq, 1, 2, true, false, 1, false, false};
const Model kTolvFirst = {
    "general first generation", Edition::Tolv, 1, 1, true, true, 2, true, true};
const Model kTolvSecond = {
    "general, serial, motion", Edition::Tolv, 1, 2, true, false, 1, true, true};

// The same page is tried on several models to show what a property adds. Page 2 ends in 44 on the
// model with both ports, in 45 on the one with only a serial port, and has neither node without
// ports. Page 18 gains node 58 with three outputs.
TEST(MenuPageTableTest, EveryPageListsTheNodesTheModelHas) {
    struct Case {
        const Model* model;
        int32_t page;
        std::vector<int32_t> expected;
    } cases[] = {
        {&kBarcodeFull, 1, {28, 29, 30, 31, 32, 53, 33, 34}},
        {&kBarcodeFull, 2, {35, 43, 44}},
        {&kBarcodeFirst, 2, {35, 43, 45}},
        {&kBarcodeBare, 2, {35, 43}},
        {&kBarcodeFull, 5, {138, 72, 70, 54, 78, 61, 60, 71, 64, 68}},
        {&kBarcodeFirst, 5, {138, 72, 70, 54, 79, 61, 60, 71, 64, 68}},
        {&kBarcodeBare, 5, {138, 72, 70, 54, 61, 60, 71, 64, 68}},
        // Serial ports do not count on a first-generation general model.
        {&kTolvFirst, 5, {139, 72, 70, 54, 14, 78, 61, 60, 71, 64, 68}},
        {&kTolvSecond, 5, {138, 72, 70, 54, 79, 61, 60, 71, 64, 68}},
        {&kBarcodeFull, 4, {8, 152, 143}},
        {&kBarcodeFirst, 4, {131, 132, 133, 93}},
        {&kSensorLine, 4, {151, 152, 143}},
        {&kTolvSecond, 4, {151, 7, 152, 143}},
        {&kTolvFirst, 4, {}},
        {&kBarcodeFull, 7, {146, 149}},
        {&kTolvSecond, 7, {146, 149, 14}},
        {&kBarcodeFull, 19, {36, 43, 44, 55}},
        {&kBarcodeFirst, 19, {36, 43, 45, 55}},
        {&kBarcodeBare, 19, {36, 43, 55}},
        {&kBarcodeFull, 18, {62, 63, 153, 56, 57, 58}},
        {&kBarcodeFirst, 18, {62, 63, 153, 56, 57}},
        {&kBarcodeFull, 22, {81, 80, 154, 82, 88, 89}},
        {&kBarcodeFirst, 23, {80, 82, 88}},
        {&kBarcodeBare, 22, {}},
        {&kBarcodeFull, 27, {49, 46, 47, 48}},
        {&kBarcodeFirst, 27, {}},
        {&kBarcodeFirst, 28, {46, 47}},
        {&kBarcodeBare, 28, {}},
        {&kBarcodeFull, 6, {111, 110}},
        {&kBarcodeFull, 20, {99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}},
        {&kBarcodeFull, 12, {-1}},
    };
    for (const Case& c : cases) {
        setUp(*c.model);
        EXPECT_EQ(pageNodes(c.page), c.expected) << c.model->name << ", page " << c.page;
    }
}

// Pages 8 and 11 lead to 33 and 35 when the inspection holds both tools, and to 0 when it holds
// none. The barcode model has neither tool, yet its pages other than page 1 still expect a parent.
TEST(MenuPageTableTest, BackLeadsWhereTheToolsSay) {
    struct Case {
        const Model* model;
        int32_t page;
        int32_t parent;
    } cases[] = {
        {&kTolvSecond, 8, 33},   {&kSensorLine, 8, 0},   {&kTolvSecond, 11, 35},
        {&kSensorLine, 11, 0},   {&kTolvSecond, 34, 33}, {&kSensorLine, 36, 0},
        {&kBarcodeFull, 27, 2},  {&kBarcodeFull, 28, 2}, {&kBarcodeFull, 17, 16},
        {&kBarcodeFull, 30, 27}, {&kBarcodeFull, 6, 1},  {&kBarcodeFull, 1, 0},
    };
    for (const Case& c : cases) {
        setUp(*c.model);
        // The result is used without a null check, so a case may only name a page that exists on
        // its model.
        EXPECT_EQ(FindMenuPage(c.page)->parent(), c.parent) << c.model->name << ", page " << c.page;
    }
}

TEST(MenuPageTableTest, ToolPageShowsTheSelectedToolsNodes) {
    struct Case {
        int32_t type;
        const char16_t* name;
        std::vector<int32_t> expected;
        // Both are expected to be 0 for a tool that has no page.
        uint16_t helpTitle, helpBody;
    } cases[] = {
        {Insp::kAreaTool, u"Area", {27, 10, 11, 25}, 41, 787},
        {Insp::kMatchTool, u"Match", {26, 12, 13, 25, 117}, 1174, 926},
        {Insp::kBlemishTool, u"Blemish", {27, 18, 19, 20}, 488, 823},
        {Insp::kBarcodeTool, u"Barcode", {131, 132, 133, 93}, 16, 898},
        {Insp::kSortTool, u"Sort", {21, 22, 23, 24, 117}, 1535, 981},
        // A kind without a page shows nothing of the page before.
        {Insp::kLocateTool, u"Locate", {}, 0, 0},
    };
    FakeMenuHost host;
    // The Locate case comes after Sort, so nodes or help texts left over from the Sort page would
    // fail its check.
    for (const Case& c : cases) {
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        Inspection* inspection = storeInspection(u"Tools", 1);
        ASSERT_NE(appendTool(*inspection, c.type, c.name), nullptr);
        // The tool is selected by name after it has been stored. The type is checked before the
        // page is built, because with another type the expected nodes would mean nothing.
        SelectedToolRef::Set(GetSelectedToolRef(), c.name, -1, nullptr);
        ASSERT_EQ(GetSelectedToolRef().type, c.type);
        ToolPageHelp help;
        EXPECT_EQ(nodes(BuildToolPage(help)), c.expected) << c.type;
        EXPECT_EQ(help.titleSid, c.helpTitle) << c.type;
        EXPECT_EQ(help.bodySid, c.helpBody) << c.type;
    }
}

// A selected type alone is not enough: Area gives {27, 10, 11, 25} when the tool is stored, but
// must give an empty list when no inspection is.
TEST(MenuPageTableTest, ToolPageIsEmptyWithoutARunningInspection) {
    emptyInspectionList();
    GetSelectedToolRef().type = Insp::kAreaTool;
    ToolPageHelp help;
    EXPECT_EQ(nodes(BuildToolPage(help)), std::vector<int32_t>{});
}

// Page 4 with nothing selected is the result for the Marq edition, for generation 2 and for an
// inspection without tools. Otherwise the first tool that is not a Locate tool is selected and
// decides the page: Match before Area gives 10. A Locate tool is passed over but changes the page,
// from 8 to 33 for Area and from 11 to 35 for Blemish. Sort is selected, yet stays on page 4.
TEST(MenuPageTableTest, InspectionButtonOpensTheFirstSensorToolsPage) {
    constexpr int32_t kNone = 0;
    struct Case {
        const char* what;
        Edition edition;
        uint32_t generation;
        std::vector<int32_t> tools;
        int32_t page;
        int32_t selected; // the tool type selected for that page
    } cases[] = {
        {"barcode edition", Edition::Marq, 1, {Insp::kAreaTool}, 4, kNone},
        {"second generation", Edition::Tolv, 2, {Insp::kAreaTool}, 4, kNone},
        {"no sensor tool", Edition::Tolv, 1, {}, 4, kNone},
        {"area", Edition::Tolv, 1, {Insp::kAreaTool}, 8, Insp::kAreaTool},
        {"area with motion",
         Edition::Tolv,
         1,
         {Insp::kLocateTool, Insp::kAreaTool},
         33,
         Insp::kAreaTool},
        {"match first",
         Edition::Tolv,
         1,
         {Insp::kMatchTool, Insp::kAreaTool},
         10,
         Insp::kMatchTool},
        {"blemish", Edition::Tolv, 1, {Insp::kBlemishTool}, 11, Insp::kBlemishTool},
        {"blemish with motion",
         Edition::Tolv,
         1,
         {Insp::kLocateTool, Insp::kBlemishTool},
         35,
         Insp::kBlemishTool},
        {"sort", Edition::Tolv, 1, {Insp::kSortTool}, 4, Insp::kSortTool},
    };
    // Tools take their names by position, so a case can hold at most two.
    const char16_t* names[] = {u"T1", u"T2"};
    for (const Case& c : cases) {
        emptyInspectionList(kOtherProductLine, c.edition, c.generation);
        Inspection* inspection = storeInspection(u"Main", 1);
        for (size_t i = 0; i < c.tools.size(); ++i)
            ASSERT_NE(appendTool(*inspection, c.tools[i], names[i]), nullptr) << c.what;
        // Clears the selection of the case before; otherwise a call that selects nothing would
        // show the old type instead of kNone.
        GetSelectedToolRef() = SelectedToolRef();
        EXPECT_EQ(MainMenuInspectionPage(), c.page) << c.what;
        EXPECT_EQ(GetSelectedToolRef().type, c.selected) << c.what;
    }
}

} // namespace
