// Runs under an X server (tests/xvfb/with-display): a dialog made from a
// template of every control kind the wizard's dialogs use, its controls
// found by id and bound, their texts, states and colours as the toolkit
// holds them, and the faces a bitmap button draws.

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Controls.h"
#include "support/ModalDialogRun.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr UINT kProbeTemplate = 300;
// ProbeApp answers null for this id, which makes DoModal give -1 instead of running a dialog.
constexpr UINT kMissingTemplate = 301;
enum : int {
    kLabel = 1001,
    kCentred = 1002, // never bound: asked for its colours all the same
    kEdit = 1003,
    kGroup = 1004,
    kList = 1005,
    kFace = 1006,
    kPush = 1007,
    kNoSuchControl = 1999,
};

// One entry for each control. kCentred and IDOK are not bound to members in DoDataExchange, so the
// tests reach these two through FindControl.
const DialogControl kControls[] = {
    {kLabel, ControlKind::Static, "Label", 7, 7, 100, 10},
    {kCentred, ControlKind::CentredStatic, "Centred", 7, 20, 100, 10},
    {kEdit, ControlKind::ReadOnlyEdit, "", 7, 33, 150, 30},
    {kGroup, ControlKind::GroupBox, "Group", 160, 7, 60, 60},
    {kList, ControlKind::DropDownList, "", 7, 70, 100, 60},
    {kFace, ControlKind::OwnerDrawButton, "", 7, 90, 40, 14},
    {kPush, ControlKind::PushButton, "Push", 60, 90, 40, 14},
    {IDOK, ControlKind::PushButton, "OK", 110, 90, 40, 14},
};
const DialogTemplate kProbe = {
    kProbeTemplate, "Probe", 230, 110, 8, "MS Sans Serif", kControls, std::size(kControls)};

// One colour a face, 0x00RRGGBB as the resources hold pixels.
enum : UINT { kNormalFace = 11, kSelectedFace, kFocusFace, kDisabledFace, kNoFace = 99 };
// Indexed by the face's id less kNormalFace, so kFocusFace, 13, gives entry 2, 0x708090. The order
// here has to follow the enum, and the four values have to differ for a drawn pixel to tell which
// face was used.
constexpr uint32_t kFacePixels[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};

constexpr COLORREF kRed = RGB(200, 20, 30);
constexpr COLORREF kBlue = RGB(10, 20, 180);
constexpr COLORREF kGreen = RGB(20, 160, 40);
constexpr COLORREF kCream = RGB(250, 240, 200);

// Supplies the resources the tests need from memory: one dialog template and four bitmaps. An id
// outside these is answered with null or false, which the tests of missing resources rely on.
class ProbeApp : public CWinApp {
public:
    ProbeApp() : CWinApp("Probe") {}
    const DialogTemplate* FindDialogTemplate(UINT id) const override {
        return id == kProbeTemplate ? &kProbe : nullptr;
    }
    bool LoadBitmapResource(UINT id, AfxPixels& bitmap) const override {
        if (id < kNormalFace || id > kDisabledFace)
            return false;
        // The 12 pixels are 4 x 3 of a single colour, so a face can be recognised from one pixel
        // however it is stretched.
        bitmap.width = 4;
        bitmap.height = 3;
        bitmap.pixels.assign(12, kFacePixels[id - kNormalFace]);
        return true;
    }
};

using Asked = std::vector<std::pair<int, UINT>>;

// Colours: the label red on the brush's blue, the edit green on its back
// colour, the centred static red with a transparent back, the dialog blue.
class ProbeDialog : public CDialog {
public:
    // OnCtlColor hands out the address of this brush, so it is a member that lives as long as the
    // dialog and is filled before any control can ask for its colours.
    explicit ProbeDialog(UINT id = kProbeTemplate) : CDialog(id) { brush.CreateSolidBrush(kBlue); }

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kLabel, label);
        DDX_Control(pDX, kEdit, edit);
        DDX_Control(pDX, kGroup, group);
        DDX_Control(pDX, kList, list);
        DDX_Control(pDX, kFace, face);
        DDX_Control(pDX, kPush, push);
    }

    // Logs each request before answering it, so the test can compare who asked and as what. The
    // answers cover the three cases that matter: a brush together with a back colour, a back
    // colour alone, and a back colour made transparent. Cream is set in all three but may only
    // show in the edit.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT request) override {
        asked.emplace_back(wnd->GetDlgCtrlID(), request);
        switch (wnd->GetDlgCtrlID()) {
        case kLabel:
            dc->SetTextColor(kRed);
            dc->SetBkColor(kCream);
            return &brush;
        case kEdit:
            dc->SetTextColor(kGreen);
            dc->SetBkColor(kCream);
            return nullptr;
        case kCentred:
            dc->SetTextColor(kRed);
            dc->SetBkColor(kCream);
            dc->SetBkMode(TRANSPARENT);
            return nullptr;
        // Both the dialog itself and the open part of the list come with id 0, so the request has
        // to tell them apart. Only the dialog gets the brush.
        case 0:
            return request == CTLCOLOR_DLG ? &brush : nullptr;
        default:
            return nullptr;
        }
    }

    // The command is logged first and then passed on, so the log holds it whatever the base class
    // does with it, and the base class's own answer to OK still takes effect.
    bool OnCommand(int id, UINT code) override {
        commands.emplace_back(id, code);
        return CDialog::OnCommand(id, code);
    }

    CStatic label;
    CEdit edit;
    CStatic group;
    CComboBox list;
    CBitmapButton face;
    CButton push;
    CBrush brush;
    Asked asked;
    std::vector<std::pair<int, UINT>> commands;
};

// Lets the toolkit come to rest. Emptying the queue once is not enough, because the X server
// answers in its own time and new events follow; twenty rounds with 5 ms of sleep give them at
// least 100 ms to arrive.
void settle() {
    for (int round = 0; round < 20; ++round) {
        while (gtk_events_pending())
            gtk_main_iteration();
        g_usleep(5000);
    }
}

// Runs the dialog; the steps run inside its modal loop once it shows, and
// it is cancelled after them unless they end it. The dialog's result, or 0
// when it never showed.
int runDialog(CDialog& dialog, const std::function<void()>& steps, bool stepsEndIt = false) {
    return RunModalDialog(dialog, settle, steps, stepsEndIt ? 0 : IDCANCEL);
}

COLORREF colourOf(const GdkRGBA& c) {
    // The toolkit holds each channel as a fraction from 0 to 1. Adding 0.5 rounds to the nearest
    // step: a channel of 200 that comes back as 199.9999 would be cut to 199 without it, and the
    // exact comparisons would fail.
    return RGB(uint8_t(c.red * 255 + 0.5), uint8_t(c.green * 255 + 0.5),
               uint8_t(c.blue * 255 + 0.5));
}

COLORREF textColour(GtkWidget* widget) {
    GdkRGBA colour;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    // The style is asked in the state the widget is in now, so the answer is the colour it is
    // drawn with at this moment.
    gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
    return colourOf(colour);
}

// The background colour the widget's style gives; 0xFFFFFFFF when none is set.
COLORREF backgroundColour(GtkWidget* widget) {
    GdkRGBA* colour = nullptr;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &colour,
                          nullptr);
    // A fully transparent background counts as none. The marker 0xFFFFFFFF cannot be mistaken for
    // a real colour, because RGB leaves the top byte zero. The toolkit hands over a copy of the
    // colour, so it is read here before being freed.
    const COLORREF result = colour != nullptr && colour->alpha > 0 ? colourOf(*colour) : 0xFFFFFFFF;
    gdk_rgba_free(colour);
    return result;
}

// GTK is started once for the whole suite, while the app is made anew for each test. No test
// passes the app on: it only has to exist before a dialog or a bitmap button looks for its
// resources.
class CDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    }

    ProbeApp app;
};

TEST_F(CDialogTest, MakesEveryControlOfTheTemplateAndBindsThemById) {
    ProbeDialog dialog;
    // The result is checked against 0 because that means the dialog never showed. The steps would
    // then not have run, and without this check the test would pass having looked at nothing.
    EXPECT_NE(
        0, runDialog(dialog, [&] {
            const struct {
                int id;
                GType widget;
            } cases[] = {
                {kLabel, GTK_TYPE_LABEL},          {kCentred, GTK_TYPE_LABEL},
                {kEdit, GTK_TYPE_SCROLLED_WINDOW}, {kGroup, GTK_TYPE_FRAME},
                {kList, GTK_TYPE_COMBO_BOX},       {kFace, GTK_TYPE_BUTTON},
                {kPush, GTK_TYPE_BUTTON},          {IDOK, GTK_TYPE_BUTTON},
            };
            for (const auto& c : cases) {
                const AfxControl* control = dialog.FindControl(c.id);
                // ASSERT_NE returns from the lambda only, so after a failure the dialog is still
                // cancelled and the checks below the run still happen.
                ASSERT_NE(nullptr, control) << c.id;
                // The outer widget stands for the control as a whole and the inner one holds its
                // content. For the edit these differ: a scrolled window outside, a text view
                // inside.
                EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(control->outer, c.widget)) << c.id;
                EXPECT_TRUE(gtk_widget_get_visible(control->outer)) << c.id;
            }
            EXPECT_EQ(nullptr, dialog.FindControl(kNoSuchControl));
            GtkWidget* text = dialog.FindControl(kEdit)->inner;
            ASSERT_TRUE(GTK_IS_TEXT_VIEW(text));
            EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(text)));
            // An alignment of 0.5 is the middle and 0 the left edge. Both are exact as floats, so
            // comparing for equality is sound.
            EXPECT_EQ(0.5f, gtk_label_get_xalign(GTK_LABEL(dialog.FindControl(kCentred)->inner)));
            EXPECT_EQ(0.0f, gtk_label_get_xalign(GTK_LABEL(dialog.FindControl(kLabel)->inner)));
            EXPECT_EQ(dialog.FindControl(kLabel), dialog.label.Control());
            EXPECT_EQ(kLabel, dialog.label.GetDlgCtrlID());
            EXPECT_EQ(kPush, dialog.push.GetDlgCtrlID());
            EXPECT_EQ("Label", dialog.label.GetWindowText());
            EXPECT_EQ("Probe", dialog.GetWindowText());
        }));
    // Gone with the dialog: the members are unbound again.
    EXPECT_EQ(nullptr, dialog.label.Control());
    EXPECT_EQ(0, dialog.label.GetDlgCtrlID());
}

TEST_F(CDialogTest, TextsReachTheControlsAsTheToolkitShowsThem) {
    ProbeDialog dialog;
    runDialog(dialog, [&] {
        dialog.SetWindowText("New caption");
        EXPECT_STREQ("New caption", gtk_window_get_title(CDialog::ActiveWindow()));
        // The ampersand has to arrive as a plain character, taken neither for the mark of a
        // shortcut letter nor for the start of markup.
        dialog.label.SetWindowText("A & B");
        EXPECT_STREQ("A & B", gtk_label_get_text(GTK_LABEL(dialog.label.Control()->inner)));
        dialog.group.SetWindowText("Frame");
        EXPECT_STREQ("Frame", gtk_frame_get_label(GTK_FRAME(dialog.group.Control()->inner)));
        dialog.push.SetWindowText("Go");
        EXPECT_STREQ("Go", gtk_button_get_label(GTK_BUTTON(dialog.push.Control()->inner)));
        // Line ends as the edit shows them; the text as it was given.
        dialog.edit.SetWindowText("one\r\ntwo\rthree");
        GtkTextBuffer* buffer =
            gtk_text_view_get_buffer(GTK_TEXT_VIEW(dialog.edit.Control()->inner));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* shown = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        // Only the pair \r\n turns into one line end; the lone \r stays in the buffer.
        // GetWindowText still answers with the \r\n that the buffer no longer holds, so the text
        // as given has to be remembered apart from what is shown.
        EXPECT_STREQ("one\ntwo\rthree", shown);
        g_free(shown);
        EXPECT_EQ("one\r\ntwo\rthree", dialog.edit.GetWindowText());
    });
}

TEST_F(CDialogTest, EnableAndShowAnswerTheStateBefore) {
    ProbeDialog dialog;
    runDialog(dialog, [&] {
        GtkWidget* push = dialog.push.Control()->outer;
        // The two answers run in opposite senses: EnableWindow is true when the control was
        // disabled before, ShowWindow when it was visible before. Each second call sees the state
        // the first one left.
        EXPECT_FALSE(dialog.push.EnableWindow(false)) << "was enabled";
        EXPECT_FALSE(gtk_widget_get_sensitive(push));
        EXPECT_TRUE(dialog.push.EnableWindow(true)) << "was disabled";
        EXPECT_TRUE(gtk_widget_get_sensitive(push));
        GtkWidget* label = dialog.label.Control()->outer;
        EXPECT_TRUE(dialog.label.ShowWindow(SW_HIDE)) << "was visible";
        EXPECT_FALSE(gtk_widget_get_visible(label));
        EXPECT_FALSE(dialog.label.ShowWindow(SW_SHOW)) << "was hidden";
        EXPECT_TRUE(gtk_widget_get_visible(label));
    });
    // Unbound, every operation does nothing.
    CWnd unbound;
    EXPECT_FALSE(unbound.ShowWindow(SW_SHOW));
    EXPECT_FALSE(unbound.EnableWindow(true));
    unbound.SetWindowText("ignored");
    EXPECT_EQ("", unbound.GetWindowText());
    EXPECT_EQ(0, unbound.GetDlgCtrlID());
}

// Each control but the buttons asks once: the dialog as a dialog, the
// statics, the read-only edit and the list as statics, the list's open part
// as a list box.
TEST_F(CDialogTest, ControlsTakeTheColoursTheHandlerAnswers) {
    ProbeDialog dialog;
    runDialog(dialog, [&] {
        Asked asked = dialog.asked;
        // The order in which controls ask is not part of the rule, so a copy of the log is sorted
        // before comparing. The expected list is written in that same order, by id and then by
        // request. A control asking twice would still fail, as duplicates are kept.
        std::sort(asked.begin(), asked.end());
        const Asked expected = {{0, CTLCOLOR_LISTBOX},     {0, CTLCOLOR_DLG},
                                {kLabel, CTLCOLOR_STATIC}, {kCentred, CTLCOLOR_STATIC},
                                {kEdit, CTLCOLOR_STATIC},  {kGroup, CTLCOLOR_STATIC},
                                {kList, CTLCOLOR_STATIC}};
        EXPECT_EQ(expected, asked);
        // A brush wins over the back colour; without one the back colour
        // is the background; a transparent back sets none.
        GtkWidget* label = dialog.label.Control()->inner;
        EXPECT_EQ(kRed, textColour(label));
        EXPECT_EQ(kBlue, backgroundColour(label));
        GtkWidget* text = dialog.edit.Control()->inner;
        EXPECT_EQ(kGreen, textColour(text));
        EXPECT_EQ(kCream, backgroundColour(text));
        EXPECT_EQ(kBlue, backgroundColour(GTK_WIDGET(CDialog::ActiveWindow())));
        // A transparent back, or no answer, shows the dialog's background.
        GtkWidget* centred = dialog.FindControl(kCentred)->inner;
        EXPECT_EQ(kRed, textColour(centred));
        EXPECT_EQ(kBlue, backgroundColour(centred));
        EXPECT_EQ(kBlue, backgroundColour(dialog.group.Control()->inner));
    });
}

TEST_F(CDialogTest, ListKeepsItsRowsInNameOrderAndOnlyTheUsersChoiceIsACommand) {
    ProbeDialog dialog;
    runDialog(dialog, [&] {
        CComboBox& list = dialog.list;
        // Each answer is the row the text took at that moment. Alpha goes before beta and so gets
        // row 0 as well, moving beta to 1. ALPHA ties with Alpha once case is ignored and lands
        // behind it in row 1; a plain byte comparison would put it first.
        EXPECT_EQ(0, list.AddString("beta"));
        EXPECT_EQ(0, list.AddString("Alpha"));
        EXPECT_EQ(2, list.AddString("gamma"));
        EXPECT_EQ(1, list.AddString("ALPHA")) << "after the row equal but for case";
        ASSERT_EQ(4, list.GetCount());
        const char* order[] = {"Alpha", "ALPHA", "beta", "gamma"};
        GtkComboBox* combo = GTK_COMBO_BOX(list.Control()->inner);
        for (int i = 0; i < 4; ++i) {
            std::string text;
            list.GetLBText(i, text);
            EXPECT_EQ(order[i], text) << i;
        }
        dialog.commands.clear();
        EXPECT_EQ(2, list.SetCurSel(2));
        EXPECT_EQ(2, list.GetCurSel());
        // The rows are 0 to 3, so 4 is out of range. The call does not merely fail: it also drops
        // the choice of row 2, as the next line shows.
        EXPECT_EQ(CB_ERR, list.SetCurSel(4));
        EXPECT_EQ(CB_ERR, list.GetCurSel());
        EXPECT_TRUE(dialog.commands.empty()) << "the program's own choice";
        // The user's choice, as the toolkit makes it.
        gtk_combo_box_set_active(combo, 3);
        EXPECT_EQ(3, list.GetCurSel());
        // The choice was set on the widget itself and not through SetCurSel, so it counts as the
        // user's and gives exactly one command. The log was cleared before, so nothing from
        // filling the list can be mistaken for it.
        ASSERT_EQ(1u, dialog.commands.size());
        EXPECT_EQ(std::make_pair(int(kList), CBN_SELCHANGE), dialog.commands[0]);
        list.ResetContent();
        EXPECT_EQ(0, list.GetCount());
        EXPECT_EQ(CB_ERR, list.GetCurSel());
        // Emptying the list takes the chosen row away with the others, yet no command is added for
        // that.
        EXPECT_EQ(1u, dialog.commands.size());
    });
}

TEST_F(CDialogTest, ClicksAreCommandsAndOkEndsTheDialog) {
    ProbeDialog dialog;
    EXPECT_EQ(IDOK, runDialog(
                        dialog,
                        [&] {
                            // This click must leave the dialog open, or the OK button could not be
                            // found and clicked after it. The log then holds both commands in the
                            // order of the clicks.
                            gtk_button_clicked(GTK_BUTTON(dialog.push.Control()->outer));
                            gtk_button_clicked(GTK_BUTTON(dialog.FindControl(IDOK)->outer));
                        },
                        true));
    const std::vector<std::pair<int, UINT>> expected = {{kPush, BN_CLICKED}, {IDOK, BN_CLICKED}};
    EXPECT_EQ(expected, dialog.commands);
    ProbeDialog missing(kMissingTemplate);
    // With no template there is no modal loop to wait in, so DoModal can be called directly
    // without steps to end it.
    EXPECT_EQ(-1, missing.DoModal());
}

// The pixel at the middle of an 8 x 6 button drawn in the state.
uint32_t facePixel(CBitmapButton& button, UINT state) {
    // The faces are 4 x 3, so an 8 x 6 button needs them stretched to twice their size. Drawn
    // unstretched from the corner, a face would end at column 3 and row 2 and miss the pixel read
    // at column 4, row 3.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 6);
    cairo_t* cairo = cairo_create(surface);
    CDC dc(cairo);
    DRAWITEMSTRUCT item;
    item.itemState = state;
    item.pDC = &dc;
    item.rcItem = {0, 0, 8, 6};
    button.DrawItem(&item);
    // Cairo may hold back drawing, so it is flushed before the surface's memory is read directly.
    // Rows are then found by the stride, which counts bytes and may include padding.
    cairo_surface_flush(surface);
    const auto* row = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(surface) + 3 * cairo_image_surface_get_stride(surface));
    // The format leaves the top byte of each pixel undefined, so it is masked off before
    // comparing.
    const uint32_t pixel = row[4] & 0xFFFFFF;
    // The face covers the whole button.
    const auto* first = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    EXPECT_EQ(pixel, first[0] & 0xFFFFFF);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return pixel;
}

// The selected face first, then the focus face, then the disabled one, each
// only when it was loaded; else the normal face.
TEST_F(CDialogTest, BitmapButtonChoosesSelectedThenFocusThenDisabled) {
    const uint32_t normal = kFacePixels[0], selected = kFacePixels[1], focus = kFacePixels[2],
                   disabled = kFacePixels[3];
    CBitmapButton all;
    ASSERT_TRUE(all.LoadBitmaps(kNormalFace, kSelectedFace, kFocusFace, kDisabledFace));
    CBitmapButton normalAndDisabled;
    // An id of 0 means the face is not given. This button lets the cases check that a state
    // without its own face is passed over: selected, focus and disabled together give the disabled
    // face, selected and focus alone the normal one.
    ASSERT_TRUE(normalAndDisabled.LoadBitmaps(kNormalFace, 0, 0, kDisabledFace));
    const struct {
        CBitmapButton* button;
        UINT state;
        uint32_t face;
    } cases[] = {
        {&all, 0, normal},
        {&all, ODS_SELECTED, selected},
        {&all, ODS_FOCUS, focus},
        {&all, ODS_DISABLED, disabled},
        {&all, ODS_SELECTED | ODS_FOCUS | ODS_DISABLED, selected},
        {&all, ODS_FOCUS | ODS_DISABLED, focus},
        {&normalAndDisabled, ODS_SELECTED | ODS_FOCUS | ODS_DISABLED, disabled},
        {&normalAndDisabled, ODS_SELECTED | ODS_FOCUS, normal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.face, facePixel(*c.button, c.state))
            << std::hex << "state " << c.state << " face " << c.face;
    CBitmapButton faceless;
    // Loading fails because the app has no bitmap for the normal face, the one every button needs.
    EXPECT_FALSE(faceless.LoadBitmaps(kNoFace));
}

} // namespace
