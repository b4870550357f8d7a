/*
 * Checks SelectedToolRef::Set, which stores a name and an extra id and looks up the tool type in
 * an inspection. A null inspection means the running one. When no tool is found, the name becomes
 * empty and the type 0, but the extra id is stored all the same. Translated edge names also
 * resolve to Locate tools and are stored as given.
 */
#include "datastore/inspections/SelectedToolRef.h"

#include "ToolFixture.h"
#include "datastore/texts/SidTexts.h"

#include <string>

namespace {

std::u16string nameOf(const SelectedToolRef& record) {
    return std::u16string(record.name);
}

TEST_F(ToolAccessTest, SelectedToolTakesTheTypeFromTheInspection) {
    ASSERT_EQ(InspSetLocateMode(2, false, 0, nullptr, 0), kInspAccessOk);
    ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
    const std::u16string longName(32, u'x');
    struct Case {
        const char* what;
        const char16_t* name;
        int32_t extraId;
        std::u16string storedName;
        int32_t type;
    };
    const Case cases[] = {
        {"a tool of the running inspection", u"Match1", 3, u"Match1", Insp::kMatchTool},
        {"the second edge stands for the second Locate tool", u"Edge 2", -1, u"Edge 2",
         Insp::kLocateTool},
        {"the first edge", u"Edge 1", -1, u"Edge 1", Insp::kLocateTool},
        {"a missing tool", u"Match2", 5, u"", 0},
        {"an empty name", u"", -1, u"", 0},
        {"no name", nullptr, -1, u"", 0},
        {"32 units", longName.c_str(), -1, u"", 0},
    };
    for (const Case& c : cases) {
        SelectedToolRef record;
        // Fills the record with a valid tool first, so a stale name, type or id would show if the
        // second call failed to replace it.
        SelectedToolRef::Set(record, u"Match1", 0, nullptr);
        SelectedToolRef::Set(record, c.name, c.extraId, nullptr);
        EXPECT_EQ(nameOf(record), c.storedName) << c.what;
        EXPECT_EQ(record.type, c.type) << c.what;
        EXPECT_EQ(record.extraId, c.extraId) << c.what;
    }
}

TEST_F(ToolAccessTest, SelectedEdgeNamesAreThoseOfTheCurrentLanguage) {
    ASSERT_EQ(InspSetLocateMode(2, false, 0, nullptr, 0), kInspAccessOk);
    SelectedToolRef record;
    // The language is shared by all tests and must be set back at the end. Only EXPECT checks
    // follow, so a failure cannot skip that last line.
    SetUiLanguage(kLanguageGerman);
    SelectedToolRef::Set(record, u"Kante 2", -1, nullptr);
    EXPECT_EQ(record.type, Insp::kLocateTool) << "German";
    EXPECT_EQ(nameOf(record), u"Kante 2");
    SelectedToolRef::Set(record, u"Edge 2", -1, nullptr);
    EXPECT_EQ(record.type, 0) << "the English name in German";
    SetUiLanguage(kLanguageEnglish);
}

TEST_F(ToolAccessTest, SelectedToolLooksInTheGivenInspection) {
    // The newly stored inspection becomes the running one, so the two lookups of Area1 differ only
    // in the inspection argument.
    Inspection* other = storeInspection(u"Other", 2);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(AddSortTool(other), kInspAccessOk);
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    // This is the shared record, not a local one as in the other tests, so its last contents
    // outlive this test.
    SelectedToolRef& record = GetSelectedToolRef();
    SelectedToolRef::Set(record, u"Area1", -1, inspection);
    EXPECT_EQ(record.type, Insp::kAreaTool) << "given, though another one runs";
    SelectedToolRef::Set(record, u"Area1", -1, nullptr);
    EXPECT_EQ(record.type, 0) << "the running inspection has no Area tool";
    SelectedToolRef::Set(record, u"Sort1", -1, nullptr);
    EXPECT_EQ(record.type, Insp::kSortTool);
    GetInspectionList().Clear();
    SelectedToolRef::Set(record, u"Sort1", -1, nullptr);
    EXPECT_EQ(nameOf(record), u"") << "no running inspection";
}

} // namespace
