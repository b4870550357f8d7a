/*
 * Checks how a DeviceOverlayCtrl turns the tools of the stored inspection into overlay items, and
 * how those items are found, changed, selected, shown and removed. The fixture stores one
 * inspection, a test appends tools to it, and BuildItems or AddLocatePath then reads them into the
 * overlay's list. Tools hold shapes relative to the imager window while items hold full-image
 * coordinates, so expected x values carry the window's left edge. The inspection list, the edition
 * and the selected-tool record are global, which is why the fixture sets them before a test and
 * puts them back after it. No pointer input takes part here; the overlay's methods are called
 * directly.
 */
#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "shell/screen/Layout.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "vision/paths/GenericPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kSlot = 3;
// The running inspection's default half-resolution window starts here.
constexpr float kWindowLeft = 28.0f;

// Builds an unrotated rectangle. The corners given to a tool this way are relative to the imager
// window, not to the full image.
VC::GenericShape rectangleShape(float x0, float y0, float x1, float y1) {
    return VC::GenericShape(VC::Rectangle(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 0.0f));
}

// The part of an item that the list tests compare. Coordinates are left out, so a wrong position
// does not show here; ItemsHoldFullImageCoordinates covers those. A maskIndex of -1 marks an item
// that is not a mask.
struct ItemKey {
    std::string tool;
    int32_t overlayKind;
    int32_t maskIndex;
    int32_t shapeKind;
    int32_t shown;
    bool operator==(const ItemKey& o) const {
        return tool == o.tool && overlayKind == o.overlayKind && maskIndex == o.maskIndex &&
               shapeKind == o.shapeKind && shown == o.shown;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemKey. Without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const ItemKey& k) {
    return os << "{" << k.tool << " kind " << k.overlayKind << " mask " << k.maskIndex
              << " shape " << k.shapeKind << " shown " << k.shown << "}";
}

// Keeps the overlay's own order, so comparing two results also checks the sequence of the items.
std::vector<ItemKey> keysOf(const DeviceOverlayCtrl& overlay) {
    std::vector<ItemKey> keys;
    for (int32_t i = 0; i < overlay.ItemCount(); ++i) {
        const OverlayItem& item = overlay.ItemAt(i);
        keys.push_back(ItemKey{narrow(item.toolName), item.overlayKind, item.maskIndex,
                               item.shapeKind, item.shown});
    }
    return keys;
}

// Reads displayed, which SetVisibility works out, and not shown, which an item has from building.
// The two can differ: a Sort pattern is built with shown 0 and is still displayed in mode 0.
std::vector<int32_t> displayedOf(const DeviceOverlayCtrl& overlay) {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < overlay.ItemCount(); ++i)
        shown.push_back(overlay.ItemAt(i).displayed);
    return shown;
}

// The running inspection "Parts" at half resolution under the default
// window (28, 0)-(347, 239), with the tools each test adds.
class DeviceOverlayCtrlTest : public ::testing::Test {
public:
    // The screen size goes in before UpdateScreenRect, and the list is emptied before the
    // inspection is stored in it. The selected-tool record is reset last so that a test starts
    // with no tool named.
    void SetUp() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        inspection = storeInspection(u"Parts", kSlot);
        ASSERT_NE(inspection, nullptr);
        GetSelectedToolRef() = SelectedToolRef();
    }
    // Undoes the global state. The stored inspection goes with the list, so the inspection pointer
    // must not be used after this.
    void TearDown() override {
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
        GetSelectedToolRef() = SelectedToolRef();
    }

    // Adds an Area tool with a region and the masks of the given indexes. A mask's left side is 20
    // plus its index, so mask 3 spans x 23 to 43 and can be told from its neighbours by position.
    // Returns null when the tool could not be appended, which callers assert on.
    Insp::AreaTool* addArea(const char16_t* name, std::initializer_list<int32_t> masks) {
        auto* tool = static_cast<Insp::AreaTool*>(appendTool(*inspection, Insp::kAreaTool, name));
        if (tool == nullptr)
            return nullptr;
        tool->myParamROI.primary = rectangleShape(10, 10, 200, 150);
        for (int32_t index : masks)
            tool->myParamROI.masks[index] = rectangleShape(20 + index, 20, 40 + index, 40);
        // Switched on just when the test asked for masks; an empty list leaves a tool with its
        // region alone.
        tool->myParamROI.masksEnabled = masks.size() > 0;
        return tool;
    }
    // The tool's name matters: a Locate tool called "Edge" yields no item, so callers pass one of
    // the two fixed names. A failed assertion returns from this helper but not from the calling
    // test.
    void addLocate(const char16_t* name) {
        auto* tool =
            static_cast<Insp::LocateTool*>(appendTool(*inspection, Insp::kLocateTool, name));
        ASSERT_NE(tool, nullptr);
        tool->myParamPath = VC::GenericPath(
            VC::LinearPath(VC::FloatPoint(5, 5), VC::FloatPoint(60, 5), 13.0f, 1.0f, 1.0f));
    }
    // Leaves the tool with the shapes it was created with, which is where the default Sort
    // rectangle in the coordinate test comes from.
    void addTool(int32_t type, const char16_t* name) {
        ASSERT_NE(appendTool(*inspection, type, name), nullptr) << narrow(name);
    }

    RecordingSettingsHooks hooks;
    Inspection* inspection = nullptr;
};

// Runs each case on an emptied tool list with a fresh overlay, so neither tools nor items carry
// over between cases.
TEST_F(DeviceOverlayCtrlTest, BuildsTheItemsOfEachToolInListOrder) {
    struct Case {
        const char* what;
        // A plain function pointer; the lambdas in the table capture nothing and so convert to it.
        // They reach the fixture through the argument.
        void (*add)(DeviceOverlayCtrlTest&);
        std::vector<ItemKey> items;
    };
    // Kind 7 is the Sort region, with shown 1. Kinds 8 to 17 are its ten pattern regions, built
    // with shown 0.
    const auto sortItems = [] {
        std::vector<ItemKey> keys{{"Sort1", 7, -1, 1, 1}};
        for (int32_t kind = 8; kind <= 17; ++kind)
            keys.push_back({"Sort1", kind, -1, 1, 0});
        return keys;
    };
    const Case cases[] = {
        {"an Area tool with masks 0 and 3",
         [](DeviceOverlayCtrlTest& t) { ASSERT_NE(t.addArea(u"Area1", {0, 3}), nullptr); },
         {{"Area1", 1, -1, 1, 1}, {"Area1", 1, 0, 1, 1}, {"Area1", 1, 3, 1, 1}}},
        {"a Sort tool: its region and ten hidden pattern regions",
         [](DeviceOverlayCtrlTest& t) { t.addTool(Insp::kSortTool, u"Sort1"); }, sortItems()},
        {"a Barcode tool: one item without a shape",
         [](DeviceOverlayCtrlTest& t) { t.addTool(Insp::kBarcodeTool, u"Code1"); },
         {{"Code1", 0, -1, 0, 1}}},
        {"a Locate tool of another name gives nothing",
         [](DeviceOverlayCtrlTest& t) { t.addTool(Insp::kLocateTool, u"Edge"); }, {}},
        {"the two Locate tools",
         [](DeviceOverlayCtrlTest& t) {
             // Locate2 goes in first on purpose: the expected result is kind 3 before kind 2,
             // which shows that the items follow the tool list and are not sorted by kind.
             t.addLocate(u"The Locate2 Tool");
             t.addLocate(u"The Locate1 Tool");
         },
         {{"The Locate2 Tool", 3, -1, 5, 1}, {"The Locate1 Tool", 2, -1, 5, 1}}},
        {"Match and Blemish regions",
         [](DeviceOverlayCtrlTest& t) {
             t.addTool(Insp::kMatchTool, u"Match1");
             t.addTool(Insp::kBlemishTool, u"Blemish1");
         },
         {{"Match1", 4, -1, 1, 1}, {"Blemish1", 6, -1, 1, 1}}},
    };
    for (const Case& c : cases) {
        inspection->removeAllTools();
        c.add(*this);
        DeviceOverlayCtrl overlay;
        // Given no inspection, BuildItems takes the tools of the one stored in SetUp.
        overlay.BuildItems(nullptr);
        EXPECT_EQ(keysOf(overlay), c.items) << c.what;
    }
}

// Building shifts a tool's shapes by the window's origin. The window starts at x 28 and y 0, so a
// region from x 10 to 200 becomes 38 to 228 while y stays as it was.
TEST_F(DeviceOverlayCtrlTest, ItemsHoldFullImageCoordinates) {
    ASSERT_NE(addArea(u"Area1", {3}), nullptr);
    addTool(Insp::kSortTool, u"Sort1");
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    OverlayItem item;
    ASSERT_TRUE(overlay.FindItemByName(u"Area1", -1, item));
    EXPECT_FLOAT_EQ(item.x1, 10 + kWindowLeft);
    EXPECT_FLOAT_EQ(item.x2, 200 + kWindowLeft);
    // Mask 3 starts at 20 + 3 = 23 in the window, so at 51 in the full image.
    ASSERT_TRUE(overlay.FindItemByName(u"Area1", 3, item));
    EXPECT_FLOAT_EQ(item.x1, 23 + kWindowLeft);
    // The default Sort pattern rectangle (40, 40)-(280, 200) at half
    // resolution, for the region and for every empty pattern slot.
    for (int32_t kind : {7, 8, 17}) {
        // Kind 7 is the region, 8 the first pattern and 17 the last. In x they run from 40 + 28 =
        // 68 to 280 + 28 = 308.
        ASSERT_TRUE(overlay.FindItem(kind, -1, item)) << kind;
        EXPECT_FLOAT_EQ(item.x1, 40 + kWindowLeft) << kind;
        EXPECT_FLOAT_EQ(item.y1, 40) << kind;
        EXPECT_FLOAT_EQ(item.x2, 280 + kWindowLeft) << kind;
        EXPECT_FLOAT_EQ(item.y2, 200) << kind;
    }
}

TEST_F(DeviceOverlayCtrlTest, TheSeventyFirstItemIsDroppedNotWrittenOverTheLast) {
    // Six Area tools of eleven items each, then a Sort tool's eleven: the
    // list ends with the Sort region and its first three pattern regions.
    const char16_t* names[] = {u"A1", u"A2", u"A3", u"A4", u"A5", u"A6"};
    // A region and ten masks make eleven items, so the six tools fill indexes 0 to 65.
    for (const char16_t* name : names)
        ASSERT_NE(addArea(name, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), nullptr);
    addTool(Insp::kSortTool, u"Sort1");
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    ASSERT_EQ(overlay.ItemCount(), 70);
    // Index 66 holds the Sort region and 67 to 69 hold pattern kinds 8, 9 and 10. Had later
    // patterns been written over the last place, index 69 would show a kind above 10.
    EXPECT_EQ(overlay.ItemAt(66).overlayKind, 7);
    EXPECT_EQ(overlay.ItemAt(69).overlayKind, 10);
}

TEST_F(DeviceOverlayCtrlTest, VisibilityModes) {
    ASSERT_NE(addArea(u"A", {2}), nullptr);
    ASSERT_NE(addArea(u"B", {1}), nullptr);
    addTool(Insp::kMatchTool, u"M");
    addTool(Insp::kSortTool, u"S");
    addLocate(u"The Locate1 Tool");
    // Items: A, A mask 2, B, B mask 1, M, S, S patterns 8..17, Locate1.
    DeviceOverlayCtrl overlay;
    // The count is 2 for A, 2 for B, 1 for M, 1 for S, 10 patterns and 1 path, 17 in all. The
    // expected rows depend on this order.
    overlay.BuildItems(nullptr);
    ASSERT_EQ(overlay.ItemCount(), 17);
    const std::vector<int32_t> patternsOff(10, 0);
    const std::vector<int32_t> patternsOn(10, 1);
    // Puts an expected row together in item order: the six items from A to S, the ten patterns,
    // then the Locate path.
    auto row = [](std::vector<int32_t> head, const std::vector<int32_t>& patterns, int32_t last) {
        head.insert(head.end(), patterns.begin(), patterns.end());
        head.push_back(last);
        return head;
    };
    struct Case {
        const char* what;
        int32_t mode;
        int32_t select; // item index, -1 none
        const char16_t* selectedTool;
        std::vector<int32_t> displayed;
    };
    const Case cases[] = {
        {"mode 2: regions, masks and paths; no Match, Sort or patterns", 2, -1, u"",
         row({1, 1, 1, 1, 0, 0}, patternsOff, 1)},
        {"mode 0 with B selected: A's mask hidden, all of B shown", 0, 2, u"B",
         row({1, 0, 1, 1, 1, 1}, patternsOn, 1)},
        {"mode 0 without a selection: everything", 0, -1, u"", row({1, 1, 1, 1, 1, 1}, patternsOn, 1)},
        {"mode 1 without a selected tool hides every named item", 1, -1, u"",
         row({0, 0, 0, 0, 0, 0}, patternsOff, 0)},
        {"mode 1 with A selected", 1, 0, u"A", row({1, 1, 0, 0, 0, 0}, patternsOff, 0)},
    };
    for (const Case& c : cases) {
        // Passing through mode 0 first keeps a case from starting on the displayed flags the
        // previous one left.
        overlay.SetVisibility(0);
        overlay.SelectItem(c.select);
        // Has to follow SelectItem, which writes this record itself. The case's own tool name then
        // stands when the mode under test is applied.
        SelectedToolRef::Set(GetSelectedToolRef(), c.selectedTool, -1, nullptr);
        overlay.SetVisibility(c.mode);
        EXPECT_EQ(displayedOf(overlay), c.displayed) << c.what;
    }
    // The last case left A's two items displayed and the rest hidden. With both values present, an
    // unknown mode that showed or hid everything would be noticed.
    const std::vector<int32_t> before = displayedOf(overlay);
    overlay.SetVisibility(7);
    EXPECT_EQ(displayedOf(overlay), before) << "an unknown mode changes nothing";
}

// The area is truncated to a whole number, raised by a tenth, truncated again and limited to the
// window. For example 400 x 300 gives 120000, then 132000, and is cut to 320 x 240 = 76800. A line
// has no area.
TEST_F(DeviceOverlayCtrlTest, RoiAreaIsTheShapeAreaWithATenthMoreUpToTheWindow) {
    ASSERT_NE(addArea(u"Area1", {}), nullptr);
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    struct Case {
        const char* what;
        int32_t shapeKind;
        float width;
        float height;
        int32_t area;
    } cases[] = {
        // trunc(trunc(10.5 x 3.1416 x 10.5) x 1.1)
        {"a circle 21 wide", kOverlayCircle, 21, 21, 380},
        {"a rectangle 10 x 20", kOverlayRectangle, 10, 20, 220},
        // trunc(trunc(5 x 3.1416 x 10) x 1.1) = trunc(157 x 1.1)
        {"an ellipse 10 x 20", kOverlayEllipse, 10, 20, 172},
        {"a rectangle larger than the 320 x 240 window", kOverlayRectangle, 400, 300, 76800},
        {"a line", kOverlayLine, 30, 1, 0},
    };
    for (const Case& c : cases) {
        OverlayItem item;
        // Works on a copy, which reaches the overlay through UpdateItemByName. The shape kind and
        // all four coordinates are overwritten, so nothing of the previous case affects the area.
        ASSERT_TRUE(overlay.FindItemByName(u"Area1", -1, item));
        item.shapeKind = c.shapeKind;
        item.x1 = 50;
        item.y1 = 60;
        // Both corners belong to the shape, so a width of 21 runs from 50 to 70. Without the -1
        // the circle would count as 22 wide.
        item.x2 = 50 + c.width - 1;
        item.y2 = 60 + c.height - 1;
        ASSERT_TRUE(overlay.UpdateItemByName(u"Area1", -1, item));
        EXPECT_EQ(overlay.GetRoiArea(u"Area1"), c.area) << c.what;
    }
    EXPECT_EQ(overlay.GetRoiArea(u"Area2"), 0) << "no such tool";
}

// The list is A, A's mask 4, Locate1 and Locate2. Lookups report a missing item by returning false
// or null and must leave the list as it is.
TEST_F(DeviceOverlayCtrlTest, FindUpdateAndRemoveTheFirstMatchingItem) {
    ASSERT_NE(addArea(u"A", {4}), nullptr);
    addLocate(u"The Locate1 Tool");
    addLocate(u"The Locate2 Tool");
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    OverlayItem out;
    // A value no lookup here would produce, so any write to the output by the failed search shows.
    out.x1 = -5;
    EXPECT_FALSE(overlay.FindItem(kOverlayAreaRegion, 7, out));
    EXPECT_FLOAT_EQ(out.x1, -5) << "a failed lookup leaves the output alone";
    // No item of kind 5 is in the list, so the count has to stay at 4.
    EXPECT_FALSE(overlay.RemoveItemOfKind(5));
    EXPECT_EQ(overlay.ItemCount(), 4);

    OverlayItem moved;
    // The item comes back as a copy: setting x1 on it changes nothing in the overlay until
    // UpdateItemByName stores it.
    ASSERT_TRUE(overlay.FindItem(kOverlayAreaRegion, 4, moved));
    moved.x1 = 99;
    ASSERT_TRUE(overlay.UpdateItemByName(u"A", 4, moved));
    ASSERT_TRUE(overlay.FindItemByName(u"A", 4, out));
    EXPECT_FLOAT_EQ(out.x1, 99);
    ASSERT_NE(overlay.FindItemPtr(u"A", -1), nullptr);
    // A has mask 4 but no mask 5. The tool's own region must not be returned in its place.
    EXPECT_EQ(overlay.FindItemPtr(u"A", 5), nullptr);

    // UpdateItem takes the kind it is given, replacing the first of it.
    OverlayItem path;
    // The item's overlayKind is not set here. The check further down shows that UpdateItem stamps
    // it with the kind passed as argument.
    path.shapeKind = kOverlayLine;
    path.SetToolName(u"The Locate2 Tool");
    // Fills the outline cache so that it is known to be current. Updating an item must mark it
    // stale, even though the item put in is a line and not an ellipse.
    CacheEllipseOutline(0, 0, 10, 10, 0);
    ASSERT_FALSE(EllipseOutlineStale());
    ASSERT_TRUE(overlay.UpdateItem(kOverlayLocate2Path, path));
    EXPECT_TRUE(EllipseOutlineStale());
    ASSERT_TRUE(overlay.FindItem(kOverlayLocate2Path, -1, out));
    EXPECT_EQ(out.overlayKind, kOverlayLocate2Path);
    // There is no Sort region to replace, and UpdateItem reports that instead of adding one.
    EXPECT_FALSE(overlay.UpdateItem(kOverlaySortRegion, path));

    overlay.RemoveLocatePaths();
    EXPECT_EQ(keysOf(overlay), (std::vector<ItemKey>{{"A", 1, -1, 1, 1}, {"A", 1, 4, 1, 1}}));
    EXPECT_FALSE(overlay.RemoveItemOfKind(kOverlayLocate1Path));
}

// A selection is kept as an index, and indexes shift when tools go, so BuildItems has to find the
// selected item again by tool name and mask. The list starts as A, B, B's mask 0 and B's mask 2.
TEST_F(DeviceOverlayCtrlTest, RebuildingKeepsTheSelectionOnItsToolAndMaskOrClearsIt) {
    ASSERT_NE(addArea(u"A", {}), nullptr);
    ASSERT_NE(addArea(u"B", {0, 2}), nullptr);
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    overlay.SelectItem(3); // B's mask 2
    OverlayItem selected;
    ASSERT_TRUE(overlay.GetSelectedItem(selected));
    ASSERT_EQ(selected.maskIndex, 2);

    // A goes: B's mask 2 moves from index 3 to 2.
    inspection->deleteTool(inspection->findToolByName(u"A"));
    // Three items are left, so the old index 3 would lie past the end of the list.
    overlay.BuildItems(nullptr);
    EXPECT_EQ(overlay.SelectedIndex(), 2);
    ASSERT_TRUE(overlay.GetSelectedItem(selected));
    EXPECT_EQ(narrow(selected.toolName), "B");
    EXPECT_EQ(selected.maskIndex, 2);

    // The mask goes: nothing else of B is taken for it.
    static_cast<Insp::AreaTool*>(inspection->findToolByName(u"B"))->myParamROI.masks[2] =
        VC::GenericShape();
    // B and its mask 0 remain. Moving the selection to either would let the user edit a shape that
    // was not picked, so it is cleared.
    overlay.BuildItems(nullptr);
    EXPECT_EQ(overlay.SelectedIndex(), -1);
    EXPECT_FALSE(overlay.GetSelectedItem(selected));
}

// SelectItem also fills the global selected-tool record, while SelectByName moves the index alone.
// The list is A, A's mask 1, then S and its patterns from index 2.
TEST_F(DeviceOverlayCtrlTest, SelectingAnItemNamesItsToolAndMask) {
    ASSERT_NE(addArea(u"A", {1}), nullptr);
    addTool(Insp::kSortTool, u"S");
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    overlay.SelectItem(1);
    EXPECT_EQ(narrow(GetSelectedToolRef().name), "A");
    // The record carries the mask index in extraId.
    EXPECT_EQ(GetSelectedToolRef().extraId, 1);
    EXPECT_EQ(GetSelectedToolRef().type, Insp::kAreaTool);
    overlay.SelectByName(u"S", -1);
    EXPECT_EQ(overlay.SelectedIndex(), 2) << "the tool's first item";
    EXPECT_EQ(narrow(GetSelectedToolRef().name), "A") << "SelectByName leaves the record";
    overlay.SelectByName(u"X", -1);
    EXPECT_EQ(overlay.SelectedIndex(), 2) << "no such tool: nothing changes";
    const OverlayBox box = overlay.GetSelectedBox();
    EXPECT_FLOAT_EQ(box.x1, 40 + kWindowLeft);
    // Writes to the item at the selected index, here the Sort region, which is then read back by
    // its kind.
    overlay.SetSelectedBox(1, 2, 3, 4);
    OverlayItem out;
    ASSERT_TRUE(overlay.FindItem(kOverlaySortRegion, -1, out));
    EXPECT_FLOAT_EQ(out.y2, 4);
    overlay.SelectItem(-1);
    EXPECT_FLOAT_EQ(overlay.GetSelectedBox().x2, 0) << "no selection";
    // Kind 9 is one of the pattern regions, built with shown 0, so the 1 read back comes from this
    // call.
    EXPECT_TRUE(overlay.SetItemEnabledByKind(9, true));
    ASSERT_TRUE(overlay.FindItem(9, -1, out));
    EXPECT_EQ(out.shown, 1);
}

// The label depends on how many sensor tools the inspection has when SetToolLabel is called, and
// BuildItems is not needed for it. With one tool the label is switched on but its text is empty.
TEST_F(DeviceOverlayCtrlTest, ToolLabelNamesTheToolOnlyWhenSeveralSensorToolsRun) {
    ASSERT_NE(addArea(u"A", {}), nullptr);
    DeviceOverlayCtrl overlay;
    overlay.SetToolLabel(u"A");
    EXPECT_EQ(overlay.toolLabelShown, 1);
    EXPECT_EQ(std::u16string(overlay.ToolLabel()), u"") << "one sensor tool";
    ASSERT_NE(addArea(u"B", {}), nullptr);
    const std::u16string longName(40, u'n');
    overlay.SetToolLabel(longName.c_str());
    // The 40-character name is cut to its first 31.
    EXPECT_EQ(std::u16string(overlay.ToolLabel()), longName.substr(0, 31));
    overlay.SetToolLabel(u"");
    EXPECT_EQ(overlay.toolLabelShown, 0);
}

// 1001 additions leave the count at 1000, so a full list accepts further calls without growing.
TEST_F(DeviceOverlayCtrlTest, AFullMarkListOverwritesItsLastMark) {
    DeviceOverlayCtrl overlay;
    for (int32_t i = 0; i < 1001; ++i)
        overlay.AddMark(float(i), 0, 0, false, 0);
    EXPECT_EQ(overlay.MarkCount(), 1000);
    overlay.ClearMarks();
    EXPECT_EQ(overlay.MarkCount(), 0);
}

TEST_F(DeviceOverlayCtrlTest, AChangedShapeIsSquaredForACircleAndStoredIntoItsTool) {
    Insp::AreaTool* tool = addArea(u"A", {1});
    ASSERT_NE(tool, nullptr);
    DeviceOverlayCtrl overlay;
    overlay.BuildItems(nullptr);
    OverlayItem item;
    ASSERT_TRUE(overlay.FindItemByName(u"A", -1, item));
    // A box of 40 by 20 pixels turned by 20 degrees: neither square nor upright, so both
    // corrections made for a circle can be seen.
    item.x1 = 100;
    item.y1 = 50;
    item.x2 = 139;
    item.y2 = 69;
    item.angle = 20;
    ASSERT_TRUE(overlay.UpdateItemByName(u"A", -1, item));

    // By name the change reaches the item with mask index -1 and is stored in the tool's primary
    // shape as well. Mask 1 of the same tool stays a rectangle.
    overlay.SetShapeKindByName(u"A", kOverlayCircle, false);
    ASSERT_TRUE(overlay.FindItemByName(u"A", -1, item));
    EXPECT_EQ(item.shapeKind, kOverlayCircle);
    EXPECT_FLOAT_EQ(item.angle, 0);
    EXPECT_FLOAT_EQ(item.x2 - item.x1, item.y2 - item.y1) << "made square";
    EXPECT_EQ(tool->myParamROI.primary.getTypeId(), VC::kShapeTypeCircle)
        << "the general-inspection edition stores the new shape";
    ASSERT_TRUE(overlay.FindItemByName(u"A", 1, item));
    EXPECT_EQ(item.shapeKind, kOverlayRectangle) << "by name only the tool's own region";

    overlay.SetShapeKindByKind(kOverlayAreaRegion, kOverlayEllipse, false);
    ASSERT_TRUE(overlay.FindItemByName(u"A", 1, item));
    EXPECT_EQ(item.shapeKind, kOverlayEllipse) << "by kind every item of it";
    EXPECT_EQ(tool->myParamROI.primary.getTypeId(), VC::kShapeTypeEllipse);
}

// Adds paths without BuildItems, in the order of the calls.
TEST_F(DeviceOverlayCtrlTest, LocatePathsComeAndGoByKind) {
    addLocate(u"The Locate1 Tool");
    addLocate(u"The Locate2 Tool");
    DeviceOverlayCtrl overlay;
    overlay.AddLocatePath(kOverlayLocate2Path, nullptr);
    // Not a Locate kind, so it adds nothing; the list below has two items after three calls.
    overlay.AddLocatePath(kOverlayMatchRegion, nullptr);
    overlay.AddLocatePath(kOverlayLocate1Path, nullptr);
    EXPECT_EQ(keysOf(overlay), (std::vector<ItemKey>{{"The Locate2 Tool", 3, -1, 5, 1},
                                                     {"The Locate1 Tool", 2, -1, 5, 1}}));
    OverlayItem path;
    ASSERT_TRUE(overlay.FindItem(kOverlayLocate1Path, -1, path));
    EXPECT_FLOAT_EQ(path.x1, 5 + kWindowLeft);
    EXPECT_FLOAT_EQ(path.x2, 60 + kWindowLeft);
}

// Boxes include both corners, so 28 to 347 is 320 pixels wide. In the half-resolution image of 376
// pixels that leaves 28 on either side.
TEST_F(DeviceOverlayCtrlTest, TheImagerWindowIsTheRunningInspections) {
    DeviceOverlayCtrl overlay;
    VC::IntBox window;
    overlay.GetImagerWindow(window);
    EXPECT_EQ(window.p0.x, 28);
    EXPECT_EQ(window.p1.x, 347);
    EXPECT_EQ(window.p1.y, 239);
    EXPECT_FALSE(overlay.IsFullImageBox(window));
    EXPECT_TRUE(overlay.IsFullImageBox(VC::IntBox(0, 0, 375, 239)));
    EXPECT_FALSE(overlay.IsFullImageBox(VC::IntBox(0, 0, 751, 479))) << "half resolution";
}

} // namespace
