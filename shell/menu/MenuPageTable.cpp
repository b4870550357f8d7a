/*
 * Holds the tables behind the menu pages and builds their node lists on demand. FindMenuPage hands
 * out a row of kPages, whose children and parent functions read the model, edition and running
 * inspection at the moment they are called. Every list is written into the one array gNodes, so a
 * returned list is good only until the next ListBuilder is made; copy it to keep it longer.
 * BuildToolPage picks a list by the selected tool's type instead, and MainMenuInspectionPage
 * chooses the page behind the Inspection button.
 */
#include "shell/menu/MenuPageTable.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/Tool.h"
#include "shell/menu/MenuHost.h"

#include <initializer_list>

namespace {

// The longest list has 11 nodes; a page holds at most 20.
constexpr int32_t kListRoom = 21;
int32_t gNodes[kListRoom];

// Fills the program-wide list from the parts given, in order; a part
// without room is dropped whole.
class ListBuilder {
public:
    ListBuilder() { gNodes[0] = 0; }
    ListBuilder& add(std::initializer_list<int32_t> ids) {
        // The strict comparison keeps one slot for the closing 0: with 15 ids in the list, 5 more
        // make 20 and fit, while 6 more would make 21 and are dropped.
        if (mCount + int32_t(ids.size()) < kListRoom)
            for (int32_t id : ids)
                gNodes[mCount++] = id;
        gNodes[mCount] = 0;
        return *this;
    }
    ListBuilder& addIf(bool condition, std::initializer_list<int32_t> ids) {
        return condition ? add(ids) : *this;
    }
    const int32_t* list() const { return gNodes; }

private:
    // Also the index of the closing 0, which the next add overwrites.
    int32_t mCount = 0;
};

Inspection* runningInspection() {
    return GetInspectionList().GetRunning();
}

bool listHasLocateTool() {
    bool flag = false;
    GetInspectionList().HasLocateTool(flag, nullptr);
    return flag;
}

bool runningHasAreaOrBlemish() {
    const Inspection* inspection = runningInspection();
    return inspection != nullptr && inspection->getAreaAndBlemishToolCount() > 0;
}

bool firstGenerationTolv() {
    return IsTolvEdition() && IsFirstGeneration();
}

// The logs rows every Logs-like page ends with.
ListBuilder& addCommsLogs(ListBuilder& b) {
    // Ethernet is asked first: a device with both ports gets 44 and not 45, one with neither gets
    // no row here.
    if (HasEthernet())
        return b.add({44});
    return b.addIf(HasSerialPort(), {45});
}

// ---- child lists -------------------------------------------------------------

const int32_t* imagerList() {
    return ListBuilder().add({28, 29, 30, 31, 32, 53, 33, 34}).list();
}

const int32_t* logsList() {
    ListBuilder b;
    return addCommsLogs(b.add({35, 43})).list();
}

const int32_t* systemList() {
    ListBuilder b;
    // The longest case, a first-generation Tolv with Ethernet and an area or blemish tool running,
    // gives 139, 72, 70, 54, 14, 78, 61, 60, 71, 64, 68: 11 nodes.
    b.add({firstGenerationTolv() ? 139 : 138, 72, 70, 54});
    b.addIf(firstGenerationTolv() && runningHasAreaOrBlemish(), {14});
    if (HasEthernet())
        b.add({78});
    else
        b.addIf(HasSerialPort(), {79});
    return b.add({61, 60, 71, 64, 68}).list();
}

const int32_t* inspectionList() {
    ListBuilder b;
    // Tested before the Tolv case, so a device that meets both conditions gets these rows, the
    // same four as page 16.
    if (IsFirstGeneration() && IsMarqProductLine())
        return b.add({131, 132, 133, 93}).list();
    // The main menu opens this page there only for an inspection without a
    // sensor tool, which has no rows to offer.
    if (firstGenerationTolv())
        return b.list();
    b.add({IsMarqProductLine() ? 8 : 151});
    b.addIf(listHasLocateTool(), {7});
    return b.add({152, 143}).list();
}

const int32_t* propertiesList() {
    return ListBuilder().add({146, 149}).addIf(runningHasAreaOrBlemish(), {14}).list();
}

const int32_t* lockedList() {
    ListBuilder b;
    return addCommsLogs(b.add({36, 43})).add({55}).list();
}

// A model with 2 outputs gets five rows; node 58 needs a third output.
const int32_t* discreteIoList() {
    return ListBuilder()
        .add({62, 63, 153, 56, 57})
        .addIf(GetDeviceModelInfo().GetOutputCount() >= 3, {58})
        .list();
}

// Pages 22 and 23 share this list. With neither port it is empty, just the closing 0.
const int32_t* communicationsList() {
    ListBuilder b;
    if (HasEthernet())
        return b.add({81, 80, 154, 82, 88, 89}).list();
    return b.addIf(HasSerialPort(), {80, 82, 88}).list();
}

const int32_t* ethernetLogsList() {
    return ListBuilder().addIf(HasEthernet(), {49, 46, 47, 48}).list();
}

const int32_t* serialLogsList() {
    return ListBuilder().addIf(HasSerialPort(), {46, 47}).list();
}

// Drops the topic that BuildToolPage fills in, and page 32 has title and help 0 in kPages, so
// whoever needs the topic must call BuildToolPage directly.
const int32_t* toolPageList() {
    ToolPageHelp help;
    return BuildToolPage(help);
}

// Lists and parents that depend on nothing.
template <int32_t... Ids> const int32_t* fixedList() {
    // The ids are template arguments because the table holds plain function pointers without
    // parameters; each set of ids becomes a function of its own.
    return ListBuilder().add({Ids...}).list();
}

template <int32_t Page> int32_t parentIs() {
    return Page;
}

// Decided at each call, so Back from the same logs page leads to page 19 while the sensor is busy
// and to page 2 otherwise.
int32_t logsParent() {
    return IsSensorBusy() ? kLockedPage : kLogsPage;
}

// Must agree with MainMenuInspectionPage, which opens 33 instead of 8 when there is a locate tool:
// Back from 8 or 34 then returns to 33, else to the home screen. blemishParent pairs 35 with 11 in
// the same way.
int32_t areaParent() {
    return listHasLocateTool() ? 33 : 0;
}

int32_t blemishParent() {
    return listHasLocateTool() ? 35 : 0;
}

// The row with id 0 ends the search in FindMenuPage and must stay last; a page put after it would
// not be found.
const MenuPage kPages[] = {
    {1, 1015, imagerList, parentIs<0>, 876},
    {2, 1167, logsList, parentIs<0>, 923},
    {5, 1585, systemList, parentIs<0>, 993},
    {3, 1081, fixedList<38, 37>, parentIs<2>, 894},
    {6, 1563, fixedList<111, 110>, parentIs<1>, 991},
    {32, 0, toolPageList, parentIs<4>, 0},
    {4, 1056, inspectionList, parentIs<0>, 897},
    {9, 1197, fixedList<15, 16, 17>, parentIs<4>, 927},
    {14, 1151, fixedList<59, 118, 65, 66>, parentIs<5>, 915},
    {7, 1320, propertiesList, parentIs<4>, 951},
    {17, 521, fixedList<134, 135>, parentIs<16>, 828},
    {20, 1134, fixedList<99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109>, parentIs<5>, 1705},
    {16, 71, fixedList<131, 132, 133, 93>, parentIs<4>, 898},
    {19, 1163, lockedList, parentIs<0>, 0},
    {15, 576, fixedList<73, 74, 75>, parentIs<5>, 836},
    {18, 596, discreteIoList, parentIs<5>, 846},
    {21, 1557, fixedList<144, 145, 147, 148, 150>, parentIs<4>, 906},
    {22, 138, communicationsList, parentIs<5>, 812},
    {23, 138, communicationsList, parentIs<5>, 813},
    {24, 523, fixedList<85, 96, 91, 67>, parentIs<22>, 830},
    {25, 1022, fixedList<86, 92, 67>, parentIs<22>, 879},
    {26, 129, fixedList<87, 84>, parentIs<22>, 807},
    {27, 141, ethernetLogsList, logsParent, 802},
    {28, 141, serialLogsList, logsParent, 804},
    {29, 1038, fixedList<155, 156, 158, 50>, parentIs<22>, 883},
    {30, 1038, fixedList<50, 51>, parentIs<27>, 883},
    {33, 43, fixedList<2, 1>, parentIs<0>, 788},
    {34, 1197, fixedList<15, 16, 17>, areaParent, 927},
    {8, 41, fixedList<27, 10, 11, 25>, areaParent, 787},
    {10, 1174, fixedList<26, 12, 13, 25, 117>, parentIs<0>, 926},
    {35, 489, fixedList<5, 4>, parentIs<0>, 826},
    {36, 1197, fixedList<15, 16, 17>, blemishParent, 927},
    {11, 89, fixedList<27, 18, 19, 20>, blemishParent, 823},
    {0, 0, nullptr, nullptr, 0},
};

// ---- the tool page ---------------------------------------------------------------

struct ToolPageRow {
    int32_t toolType;
    uint16_t titleSid;
    uint16_t bodySid;
    const int32_t* (*nodes)();
};
// The first four lists repeat those of pages 8, 10, 11 and 16, so a change to one needs the same
// change in the other.
const ToolPageRow kToolPages[] = {
    {Insp::kAreaTool, 41, 787, fixedList<27, 10, 11, 25>},
    {Insp::kMatchTool, 1174, 926, fixedList<26, 12, 13, 25, 117>},
    {Insp::kBlemishTool, 488, 823, fixedList<27, 18, 19, 20>},
    {Insp::kBarcodeTool, 16, 898, fixedList<131, 132, 133, 93>},
    {Insp::kSortTool, 1535, 981, fixedList<21, 22, 23, 24, 117>},
};

} // namespace

const MenuPage* FindMenuPage(int32_t id) {
    for (const MenuPage* p = kPages; p->id != 0; ++p)
        if (p->id == id)
            return p;
    return nullptr;
}

const int32_t* BuildToolPage(ToolPageHelp& help) {
    // Cleared first, so that both empty returns leave the topic at 0, 0.
    help = ToolPageHelp();
    ListBuilder empty;
    if (runningInspection() == nullptr)
        return empty.list();
    MenuHost& host = GetMenuHost();
    // Done before the type is looked up, so the host's display changes even for a tool kind that
    // has no row.
    host.SetOverlayVisibility(1);
    host.ShowActiveFrame(0);
    const int32_t type = GetSelectedToolRef().type;
    for (const ToolPageRow& row : kToolPages)
        if (row.toolType == type) {
            help.titleSid = row.titleSid;
            help.bodySid = row.bodySid;
            // This starts a new builder on the same array, so the list begun by the empty builder
            // is gone from here on.
            return row.nodes();
        }
    // A tool kind without a page shows no rows rather than another page's.
    return empty.list();
}

int32_t MainMenuInspectionPage() {
    if (!firstGenerationTolv() || IsMarqProductLine())
        return kInspectionPage;
    Inspection* inspection = runningInspection();
    const Insp::Tool* tool = inspection != nullptr ? inspection->firstTool : nullptr;
    // Skips tools that are not sensor tools. Without an inspection, or with no sensor tool in its
    // list, the pointer ends up null.
    while (tool != nullptr && !Insp::isSensorTool(tool->getToolType()))
        tool = tool->next;
    if (tool == nullptr)
        return kInspectionPage;
    // This changes the program-wide selection, so call the function for a real button press, not
    // merely to ask for the page number.
    SelectedToolRef::Set(GetSelectedToolRef(), tool->name, -1, inspection);
    const bool motion = listHasLocateTool();
    switch (tool->getToolType()) {
    case Insp::kAreaTool:
        return motion ? 33 : 8;
    case Insp::kMatchTool:
        return 10;
    case Insp::kBlemishTool:
        return motion ? 35 : 11;
    default:
        return kInspectionPage;
    }
}
