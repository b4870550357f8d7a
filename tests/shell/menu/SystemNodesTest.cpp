/*
 * Calls the action, value and leave functions of the system, I/O, communication and language nodes
 * by id, and reads the outcome from a recording host, recording settings hooks and real widgets.
 * Settings, model ports, home links and ConfigChangedMark are shared by the whole process, so the
 * fixture's constructor sets them afresh. The usual path is run(), a choice on the opened pane,
 * then a leave, with events() read between the steps because reading empties the log. Where an
 * answer ends the program, the test gives it in a child process that works in a private folder.
 */
#include "shell/menu/SystemNodes.h"

#include "datastore/files/ConfigFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/MenuNodeTable.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "support/FakeMenuHost.h"
#include "support/RecordingSettingsHooks.h"
#include "support/SavedDeviceSetting.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
// Global because the goBack lambda captures nothing and has no fixture to write to. The fixture's
// constructor zeroes it.
int gBacks = 0;

// Serial and Ethernet flags of the model.
void setPorts(uint32_t serial, uint32_t ethernet) {
    GetDeviceModelInfo().SetFields(2, 0, kOtherProductLine, serial, ethernet, 3, 0, 2);
}

// The host of a process that is about to end: what it is asked also goes to
// the standard error, where the death test reads it.
class EchoingHost : public FakeMenuHost {
public:
    // Must be turned on before the death test starts, because the child works on a copy of this
    // object as it was at that moment.
    bool echo = false;
    void ShowMessageBox(uint16_t titleSid, const char16_t* title, uint16_t textSid, uint16_t style,
                        R8MessageBox::Callback callback) override {
        if (echo)
            std::fprintf(stderr, "box %d %d %d\n", titleSid, textSid, style);
        // The call is recorded in either case, but a record made in the child is lost to the
        // parent when the child ends; only the printed line gets across.
        FakeMenuHost::ShowMessageBox(titleSid, title, textSid, style, callback);
    }
};

struct SystemNodes : ::testing::Test {
    SystemNodes() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        // The list is emptied before the one inspection is stored, so what an earlier test left
        // behind cannot show up here.
        emptyInspectionList(kOtherProductLine);
        storeInspection(u"System", 1);
        GetDeviceSettings().SetDefaults();
        setPorts(1, 1);
        host.slider = slider;
        host.options = options;
        HomeLinks links;
        links.goBack = [] { ++gBacks; };
        SetHomeLinks(links);
        gBacks = 0;
        ConfigChangedMark = 0;
        // Setting up stores settings too. Dropping those records lets the first events() of a test
        // report its own stores alone.
        hooks.take();
    }
    ~SystemNodes() override {
        // Takes the counting link away again, so a later test that goes back does not run this
        // fixture's lambda.
        SetHomeLinks(HomeLinks());
        // A widget that a test left on the screen has a parent and stays with it; the ones without
        // a parent have no other owner and are deleted here.
        for (PegThing* t : std::vector<PegThing*>{menu, slider, options})
            if (t->Parent() == nullptr)
                delete t;
    }

    // An unknown id fails the expectation but still yields an empty node, so the caller meets null
    // functions instead of a null pointer.
    const MenuNode& node(int32_t id) {
        const MenuNode* n = FindMenuNode(id);
        EXPECT_NE(n, nullptr) << id;
        static const MenuNode none{};
        return n != nullptr ? *n : none;
    }
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // line.
    void run(int32_t id) {
        ASSERT_NE(node(id).action, nullptr) << id;
        node(id).action();
    }
    void leave(int32_t id) {
        ASSERT_NE(node(id).leave, nullptr) << id;
        node(id).leave();
    }
    std::u16string value(int32_t id) {
        // The value functions write into a shared text. It is cleared first, so a node that has no
        // value function or writes nothing reads as empty.
        SetMenuValueText(u"");
        if (node(id).value != nullptr)
            node(id).value();
        const std::u16string text = MenuValues().value;
        SetMenuValueText(u"");
        // A value function may set the row's title as well, as the language rows do, so the title
        // is cleared along with the value for the next caller.
        SetMenuTitleOverride(u"");
        return text;
    }
    void choose(int32_t option) {
        // Clicks four pixels inside the option's corner, so the pane's own click handling runs.
        // The pane has to be on the screen, which means after run().
        PegRadioButton* b = options->Option(option);
        kit.clickAt(b->Rect().left + 4, b->Rect().top + 4);
    }
    // The event values of the stores logged since the last look.
    std::vector<std::pair<int32_t, int32_t>> events() {
        // The first number tells the kind of store. In the tests below a choice on a radio pane
        // gives 3 or 0, a slider change 0, leaving 1, and the image type 4.
        std::vector<std::pair<int32_t, int32_t>> e;
        for (const auto& c : hooks.contexts)
            e.emplace_back(c.ctxA, c.ctxB);
        hooks.take();
        return e;
    }
    std::u16string rowValue(int32_t row) {
        return menu->RowButton(row)->TextBox()->RightText()->Text();
    }
    // Plays the user's button by handing the result to the callback of the box last shown, so a
    // box has to have been asked for before.
    void answer(int32_t result) {
        ASSERT_NE(host.boxCallback, nullptr);
        PegMessage m(kMsgBoxResult, uint16_t(result));
        host.boxCallback(m);
    }

    // Declared first, so the toolkit is built before the widgets below are created and is still
    // there when the destructor deletes them.
    ToolkitHarness kit;
    RecordingSettingsHooks hooks;
    EchoingHost host;
    MenuCtrl* menu = new MenuCtrl;
    SliderWnd* slider = new SliderWnd;
    MultipleRadioButtons* options = new MultipleRadioButtons;
};

using Pair = std::pair<int32_t, int32_t>;
using Events = std::vector<Pair>;

TEST_F(SystemNodes, ScreenNodesOpenTheirScreensAndLeaveTakesThemOff) {
    struct Case {
        int32_t id;
        Calls open;
        Calls leave; // empty: the node has no leave function
    } cases[] = {
        {139, {"sensor type"}, {}},
        {70, {"device information"}, {"device information off"}},
        {73, {"backup save"}, {}},
        {74, {"backup load"}, {}},
        {66, {"advanced display"}, {}},
        {56, {"output 1"}, {}},
        {57, {"output 2"}, {}},
        {58, {"output 3"}, {}},
        {81, {"ethernet"}, {"ethernet off"}},
        {80, {"serial"}, {"serial off"}},
        {96, {"data selection"}, {}},
        {91, {"delimiters 0"}, {"delimiters off"}},
        {84, {"delimiters 2"}, {"delimiters off"}},
        {67, {"advanced export"}, {}},
        {155, {"protocol"}, {}},
        {157, {"ie settings"}, {}},
        {97, {"export timeout"}, {"export timeout off"}},
        {98, {"export timeout"}, {"export timeout off"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a true afterwards comes from this node's action and not from
        // the case before.
        host.screenOpen = false;
        run(c.id);
        EXPECT_EQ(host.take(), c.open) << c.id;
        EXPECT_TRUE(host.screenOpen) << c.id;
        if (c.leave.empty()) {
            // An empty leave list is checked as well: the node must have no leave function at all,
            // not merely one that asks nothing.
            EXPECT_EQ(node(c.id).leave, nullptr) << c.id;
            continue;
        }
        leave(c.id);
        EXPECT_EQ(host.take(), c.leave) << c.id;
    }
    EXPECT_EQ(events(), Events{}) << "opening a screen stores nothing";
}

TEST_F(SystemNodes, PageNodesAndTheCommunicationsRowByThePorts) {
    const std::pair<int32_t, int32_t> pages[] = {{72, 15},  {61, 18}, {60, 14}, {68, 20},
                                                 {154, 29}, {82, 26}, {88, 24}, {89, 25}};
    for (const auto& p : pages) {
        run(p.first);
        EXPECT_EQ(host.take(), Calls{"page " + std::to_string(p.second) + " mode 2"}) << p.first;
    }
    struct Ports {
        uint32_t serial, ethernet;
        Calls calls;
    } ports[] = {
        {1, 1, {"page 22 mode 2"}},
        {0, 1, {"page 22 mode 2"}},
        {1, 0, {"page 23 mode 2"}},
        {0, 0, {}},
    };
    // Ethernet decides first: with it the page is 22 whether or not there is a serial port. Serial
    // alone gives 23, and with neither port the action asks nothing.
    for (const Ports& p : ports) {
        setPorts(p.serial, p.ethernet);
        for (int32_t id : {78, 79}) {
            run(id);
            EXPECT_EQ(host.take(), p.calls) << p.serial << p.ethernet << " node " << id;
        }
    }
}

TEST_F(SystemNodes, EveryRowOfTheSystemAndCommunicationPagesIsInTheTable) {
    // With the real menu attached, ShowMenuPage builds actual rows that can be counted.
    host.menu = menu;
    for (int32_t page : {5, 14, 15, 18, 20, 22, 24, 25, 26, 29, 30, 3, 19}) {
        const MenuPage* p = FindMenuPage(page);
        ASSERT_NE(p, nullptr) << page;
        int32_t listed = 0;
        // The ids of a page end with a 0. Listing them by hand gives the number to expect: five
        // ids before the 0 must become five rows, and an id without a node would make the menu
        // stop short.
        for (const int32_t* id = p->children(); *id != 0; ++id)
            ++listed;
        host.ShowMenuPage(page, kPageDeeper);
        EXPECT_GT(listed, 0) << page;
        EXPECT_EQ(menu->RowCount(), listed) << "page " << page << " ends at a missing node";
    }
}

TEST_F(SystemNodes, GreyRowsCannotBeChosen) {
    for (int32_t id : {138, 54, 71, 64, 118, 65, 69}) {
        // Both halves are checked: the row is grey, and there is no action to run even if
        // something called it.
        EXPECT_EQ(node(id).enabled, 0) << id;
        EXPECT_EQ(node(id).action, nullptr) << id;
    }
    EXPECT_EQ(node(90).action, nullptr) << "Data To Export off the pages does nothing";
    EXPECT_EQ(node(90).enabled, 1);
}

TEST_F(SystemNodes, DiscreteIoRowsReadTheirWords) {
    struct Case {
        // Every setter takes the value and then the two numbers that end up in the event, here 0
        // and 0.
        int32_t id;
        int32_t (*set)(int32_t, int32_t, int32_t);
        int32_t stored;
        uint16_t sid;
    } cases[] = {
        {63, DevSettingsSetActivePullup, 0, 628}, // stored 0 reads "Enabled"
        {63, DevSettingsSetActivePullup, 1, 590},
        {153, DevSettingsSetOutputNpnPnp, 1, 1244},
        {153, DevSettingsSetOutputNpnPnp, 0, 1308},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.set(c.stored, 0, 0), kDevSettingsOk);
        EXPECT_EQ(value(c.id), LookupSidText(c.sid)) << c.id << " " << c.stored;
    }

    // Function 16 reads differently on each output: 1513, 1514 and 1515 for outputs 1, 2 and 3.
    // The word therefore depends on the output as well as on the stored function.
    struct Function {
        int32_t output, function;
        uint16_t sid;
    } functions[] = {
        {1, 1, 1276},  {2, 2, 693},    {3, 4, 1346},    {1, 8, 1229}, {1, 16, 1513},
        {2, 16, 1514}, {3, 16, 1515},  {2, 32, 1096},   {1, 64, 642}, {1, 128, 72},
        {1, 256, 73},  {3, 512, 1453}, {2, 1024, 1443},
    };
    for (const Function& f : functions) {
        ASSERT_EQ(DevSettingsSetOutputFunction(f.output, f.function, 0, 0), kDevSettingsOk)
            << f.function;
        // Nodes 56, 57 and 58 belong to outputs 1, 2 and 3, hence 55 plus the output.
        EXPECT_EQ(value(55 + f.output), LookupSidText(f.sid)) << f.output << " " << f.function;
    }

    ASSERT_EQ(DevSettingsSetFailHoldTime(42, 0, 0), kDevSettingsOk);
    EXPECT_EQ(value(59), u"42 sec");
}

TEST_F(SystemNodes, CommunicationRowsReadTheirWords) {
    struct Channel {
        int32_t id, channel, state;
        uint32_t ethernet;
        uint16_t sid;
    } channels[] = {
        {85, 0, 0, 1, 590},   {85, 0, 10, 1, 1462}, {85, 0, 10, 0, 628}, {85, 0, 20, 1, 649},
        {87, 2, 10, 1, 1462}, {87, 2, 20, 1, 649},  {86, 1, 0, 1, 590},  {86, 1, 20, 1, 649},
    };
    for (const Channel& c : channels) {
        // The ports come first because they change the word: state 10 of channel 0 reads text 1462
        // with Ethernet and text 628 without.
        setPorts(1, c.ethernet);
        ASSERT_EQ(DevSettingsSetChannelState(c.channel, c.state, 0, 0), kDevSettingsOk)
            << c.channel << " " << c.state;
        EXPECT_EQ(value(c.id), LookupSidText(c.sid)) << c.id << " " << c.state;
    }

    const std::pair<int32_t, uint16_t> types[] = {{1, 99}, {3, 1133}};
    for (const auto& t : types) {
        ASSERT_EQ(DevSettingsSetExpImgType(t.first, 0, 0), kDevSettingsOk);
        EXPECT_EQ(value(92), LookupSidText(t.second)) << t.first;
    }

    const std::pair<int32_t, uint16_t> modes[] = {
        {0, 590}, {1, 1193}, {2, 655}, {3, 1009}, {4, 1316}};
    for (const auto& m : modes) {
        DevSettingsSetIndustrialEthMode(m.first, 0, 0);
        EXPECT_EQ(value(155), LookupSidText(m.second)) << m.first;
    }
}

TEST_F(SystemNodes, TheMapRowIsEmptyForProfinetAndOpensItsModuleMap) {
    DevSettingsSetIndustrialEthMode(1, 0, 0);
    DevSettingsSetIndustrialEthMap(0, 0, 0);
    EXPECT_EQ(value(156), LookupSidText(538));
    // The map stays at 1 when the mode changes to 4 below, so the empty text there comes from the
    // mode and not from a cleared map.
    DevSettingsSetIndustrialEthMap(1, 0, 0);
    EXPECT_EQ(value(156), LookupSidText(503));
    run(156);
    EXPECT_EQ(host.take(), Calls{"register map"});

    DevSettingsSetIndustrialEthMode(4, 0, 0);
    EXPECT_EQ(value(156), u"");
    run(156);
    EXPECT_EQ(host.take(), Calls{"module map"});
}

TEST_F(SystemNodes, StatusWithoutAConnectionTellsSoAndGoesBack) {
    run(158);
    EXPECT_EQ(host.take(), Calls{"box 1553 1237 1"});
    // Going back happens at once, before the box is answered, so the count is 1 here and must
    // still be 1 after OK.
    EXPECT_EQ(gBacks, 1);
    answer(kResultOk);
    EXPECT_EQ(gBacks, 1) << "the box's OK only takes it away";

    host.connections = 1;
    run(158);
    EXPECT_EQ(host.take(), Calls{"ie status 0"});
}

TEST_F(SystemNodes, ConnectionScreensAreSetToTheirChannel) {
    for (int32_t channel = 0; channel < 3; ++channel) {
        // Set beforehand to prove that opening clears it; the mark can then tell whether this
        // screen changed anything.
        ConfigChangedMark = 1;
        host.screenOpen = false;
        run(85 + channel);
        EXPECT_EQ(host.take(), Calls{"connection " + std::to_string(channel)});
        EXPECT_TRUE(host.screenOpen);
        EXPECT_FALSE(ConfigChangedMark);
    }
}

TEST_F(SystemNodes, InputPolarityStoresWithItsEventValuesAndLeavesTheRowsAlone) {
    // Both values are stored before the page is shown, so the rows start from polarity 1 and
    // pullup 0.
    ASSERT_EQ(DevSettingsSetInputPolarity(1, 0, 0), kDevSettingsOk);
    ASSERT_EQ(DevSettingsSetActivePullup(0, 0, 0), kDevSettingsOk);
    host.menu = menu;
    host.ShowMenuPage(18, kPageDeeper);
    host.take();
    ASSERT_EQ(menu->RowNodeId(1), 63);
    const std::u16string pullupShown = rowValue(1);
    hooks.take();

    run(62);
    EXPECT_EQ(options->Title()->Text(), LookupSidText(1053));
    EXPECT_FALSE(options->Option(0)->IsChecked());
    EXPECT_TRUE(options->Option(1)->IsChecked()) << "polarity 1 checks High-To-Low";
    choose(1);
    EXPECT_EQ(events(), Events{}) << "the checked option stores nothing";
    // For the polarity the option number is the stored value: option 0 stores 0. The pair {3, 1}
    // marks a store made by choosing.
    choose(0);
    EXPECT_EQ(events(), (Events{{3, 1}}));
    int32_t polarity = -1;
    DevSettingsGetInputPolarity(polarity);
    EXPECT_EQ(polarity, 0);

    // A row changed behind the menu shows only after a refresh.
    ASSERT_EQ(DevSettingsSetActivePullup(1, 0, 0), kDevSettingsOk);
    hooks.take();
    // Leaving stores the polarity once more, now as {1, 1}, and takes the pane off the screen.
    LeaveRadioNode();
    EXPECT_EQ(events(), (Events{{1, 1}}));
    EXPECT_EQ(options->Parent(), nullptr);
    EXPECT_EQ(rowValue(1), pullupShown) << "leaving Input Polarity refreshes no row";
    EXPECT_TRUE(ConfigChangedMark) << "the home screen saves the change on Back or Home";

    // The stored pullup is 1 by now, so option 0 is a real change. It stores 0, and after the
    // leave the row reads text 628, the word for 0.
    run(63);
    choose(0);
    EXPECT_EQ(events(), (Events{{3, 1}}));
    LeaveRadioNode();
    EXPECT_EQ(events(), (Events{{1, 1}}));
    EXPECT_EQ(rowValue(1), LookupSidText(628)) << "Input Pullup refreshes the rows";
    EXPECT_TRUE(ConfigChangedMark);
}

TEST_F(SystemNodes, OutputTypeOptionsStoreTheirTypes) {
    ASSERT_EQ(DevSettingsSetOutputNpnPnp(0, 0, 0), kDevSettingsOk);
    run(153);
    EXPECT_EQ(options->Title()->Text(), LookupSidText(1115));
    // Options and stored types run in opposite order here: type 0 checks option 1, and choosing
    // option 0 stores type 1.
    EXPECT_TRUE(options->Option(1)->IsChecked()) << "type 0 checks PNP";
    hooks.take();
    choose(0);
    int32_t npn = -1;
    DevSettingsGetOutputNpnPnp(npn);
    EXPECT_EQ(npn, 1);
    EXPECT_EQ(events(), (Events{{0, 1}}));
    LeaveRadioNode();
    EXPECT_EQ(events(), (Events{{1, 1}}));
}

TEST_F(SystemNodes, ImageTypeStoresOnlyTheLastChoiceOnLeave) {
    // Type 3 belongs to option 1 and type 1 to option 0.
    ASSERT_EQ(DevSettingsSetExpImgType(3, 0, 0), kDevSettingsOk);
    run(92);
    EXPECT_EQ(options->Title()->Text(), LookupSidText(1263));
    EXPECT_TRUE(options->Option(1)->IsChecked());
    hooks.take();
    choose(0);
    choose(1);
    EXPECT_EQ(events(), Events{}) << "choosing only remembers the option";
    EXPECT_EQ(DevSettingsGetExpImgType(), 3);
    // The last choice is the type that was already stored, yet it is stored once more: having
    // chosen at all is what counts on leaving.
    leave(92);
    EXPECT_EQ(events(), (Events{{4, 1}}));
    EXPECT_EQ(DevSettingsGetExpImgType(), 3);
    EXPECT_TRUE(ConfigChangedMark);

    run(92);
    choose(0);
    leave(92);
    EXPECT_EQ(DevSettingsGetExpImgType(), 1);
    EXPECT_EQ(events(), (Events{{4, 1}}));

    // A type the pane has no option for checks JPG.
    GetDeviceSettings().ImageExportChannel.ExpImgType = 0;
    run(92);
    EXPECT_TRUE(options->Option(1)->IsChecked());
    leave(92);
    EXPECT_EQ(events(), Events{}) << "left without a choice";
}

TEST_F(SystemNodes, FailHoldTimeSliderLocksTheRegionsWhileOpen) {
    ASSERT_EQ(DevSettingsSetFailHoldTime(5, 0, 0), kDevSettingsOk);
    hooks.take();
    run(59);
    EXPECT_EQ(host.take(), (Calls{"edit lock 1", "layout 13", "overlay active 1"}));
    ZoomSliderCtrl& zoom = *slider->ZoomSlider();
    EXPECT_EQ(slider->Mode(), 3);
    EXPECT_EQ(slider->Step(), 1);
    EXPECT_TRUE(slider->reportWhileDragging);
    // The scale runs from 1 to 3601 and shows one less, so the stored 5 seconds sit at position 6.
    EXPECT_EQ(zoom.displayOffset, -1) << "the log range";
    EXPECT_EQ(zoom.Coarse()->maximum, 3601);
    EXPECT_EQ(zoom.Coarse()->value + zoom.displayOffset, 5);
    EXPECT_EQ(slider->ValueText()->Text(), u"5 sec");

    // The top position 3601 less one gives 3600 seconds. Passing true reports the slider as still
    // being dragged, and the value is stored even so.
    zoom.Coarse()->value = 3600 + 1;
    slider->UpdateValueText(true);
    int32_t seconds = 0;
    DevSettingsGetFailHoldTime(seconds);
    EXPECT_EQ(seconds, 3600);
    EXPECT_EQ(events(), (Events{{0, 1}}));
    leave(59);
    EXPECT_EQ(events(), (Events{{1, 1}}));
    // Leaving must release the lock that opening took, or the regions would stay locked after the
    // slider is gone.
    EXPECT_EQ(host.take(), Calls{"edit lock 0"});
    EXPECT_EQ(slider->Parent(), nullptr);
}

TEST_F(SystemNodes, ResetToDefaultsAsksByThePortsAndCancelGoesBack) {
    struct Case {
        uint32_t ethernet;
        const char* box;
    } cases[] = {{1, "box 686 692 8"}, {0, "box 686 690 8"}};
    // The Ethernet flag picks the question: text 692 with it, 690 without. Counter, mark and
    // screen flag are set anew for each round.
    for (const Case& c : cases) {
        setPorts(1, c.ethernet);
        ConfigChangedMark = 1;
        host.screenOpen = false;
        gBacks = 0;
        run(75);
        EXPECT_EQ(host.take(), Calls{c.box});
        EXPECT_TRUE(host.screenOpen);
        EXPECT_FALSE(ConfigChangedMark);
        answer(kResultCancel);
        EXPECT_EQ(gBacks, 1);
    }
}

// The program's own end: the processes run in a folder of the test.
struct SystemNodesProcess : SystemNodes {
    void SetUp() override {
        start = HostCurrentFolder();
        // The configuration is written to the current folder, so the test moves into a folder of
        // its own and leaves no file where it was started.
        folder = HostMakePrivateFolder("quelo-system-");
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, chdir(folder.c_str()));
    }
    void TearDown() override {
        // Goes back before removing the folder, so the process does not stand in a directory that
        // no longer exists.
        EXPECT_EQ(0, chdir(start.c_str()));
        EXPECT_TRUE(HostRemoveFolder(folder));
    }
    bool configExists() { return access((folder + "/CONFIG.CFG").c_str(), F_OK) == 0; }
    std::string savedSetting(const char* name) { return SavedDeviceSetting(folder, name); }
    // Runs the box's answer in a child process that must end by itself
    // with status 0; the time it took.
    double answerInChild(int32_t result, const char* expectedOutput) {
        const auto begin = std::chrono::steady_clock::now();
        // The answer runs in the child, so files it writes or deletes stay changed while its
        // memory is lost. The text is a pattern matched against the child's standard error.
        EXPECT_EXIT(answer(result), ::testing::ExitedWithCode(0), expectedOutput);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

    std::string start;
    std::string folder;
};

TEST_F(SystemNodesProcess, ResetToDefaultsDeletesTheConfigurationAndEnds) {
    // The file has to be there first, otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_TRUE(configExists());
    host.echo = true;
    run(75);
    const double seconds = answerInChild(kResultContinue, "box 686 688 0");
    EXPECT_FALSE(configExists());
    EXPECT_GE(seconds, 2.0) << "the box shows for two seconds";
    // The measured time includes starting the child, so the upper bound is loose and only catches
    // a program that hangs.
    EXPECT_LT(seconds, 30.0);
}

TEST_F(SystemNodesProcess, ALanguageChangeIsWrittenBeforeTheProgramEnds) {
    const std::pair<int32_t, int32_t> answers[] = {{kResultYes, 1}, {kResultReboot, 8}};
    for (const auto& a : answers) {
        ASSERT_EQ(DevSettingsSetLanguageIndex(0, 0, 0), kDevSettingsOk);
        // Rows do not follow the language numbers: node 100 chooses language 1, but node 104
        // chooses language 8.
        run(a.second == 1 ? 100 : 104);
        EXPECT_EQ(host.take(), Calls{"box 1349 1707 64"});
        EXPECT_TRUE(host.screenOpen);
        const double seconds = answerInChild(a.first, "");
        EXPECT_EQ(savedSetting("LanguageIndex"), std::to_string(a.second) + "\n") << a.first;
        EXPECT_GE(seconds, 1.0);
        int32_t language = -1;
        DevSettingsGetLanguageIndex(language);
        EXPECT_EQ(language, 0) << "only the ended process stored it";
    }
}

TEST_F(SystemNodes, TheLanguageRows) {
    ASSERT_EQ(DevSettingsSetLanguageIndex(5, 0, 0), kDevSettingsOk);
    hooks.take();
    EXPECT_EQ(value(107), u"<<   ") << "Simplified Chinese is index 5";
    EXPECT_EQ(value(102), u"");
    // Called directly, because value() clears the title that is looked at next.
    node(107).value();
    EXPECT_EQ(std::u16string(MenuValues().titleOverride), u"\u7B80\u4F53\u4E2D\u6587");
    SetMenuValueText(u"");
    SetMenuTitleOverride(u"");
    // The rows carry no text number of their own, since their names come from the title override.
    for (int32_t id = 99; id <= 109; ++id)
        EXPECT_EQ(node(id).titleSid, 0) << id;

    // The active language rebuilds the page and asks nothing.
    run(107);
    EXPECT_EQ(host.take(), Calls{"page 20 mode 1"});

    // No keeps the language.
    run(99);
    EXPECT_EQ(host.take(), Calls{"box 1349 1707 64"});
    // The choice is kept aside until the box is answered. Language 0 is remembered here while 5
    // stays the stored one.
    EXPECT_EQ(GetMenuActionState().chosenLanguage, 0);
    answer(kResultNo);
    EXPECT_EQ(gBacks, 1);
    int32_t language = -1;
    DevSettingsGetLanguageIndex(language);
    EXPECT_EQ(language, 5);
    EXPECT_EQ(events(), Events{});
}

TEST(IsWideFontLanguage, TheLanguagesOfWideScripts) {
    // The interface language is shared by the process, so it is put back after the loop has gone
    // through them all.
    const int32_t before = GetUiLanguage();
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        const bool wide =
            language == 3 || language == 5 || language == 8 || language == 9 || language == 10;
        EXPECT_EQ(IsWideFontLanguage(), wide) << language;
    }
    SetUiLanguage(before);
}

} // namespace
