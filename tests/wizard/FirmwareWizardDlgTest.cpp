// The wizard's dialog as the user meets it, under an X server
// (tests/xvfb/with-display): every text that a step shows, and those of the
// About box, fits the box its control has in the template, measured with
// Pango in the font the control draws with. A text from outside (a drive's
// row) may be wrapped or cut by its control's own rule; nothing else may.

#include "wizard/FirmwareWizardApp.h"
#include "wizard/FirmwareWizardDlg.h"
#include "wizard/Resource.h"
#include "wizard/WizardAboutDlg.h"
#include "wizard/WizardResources.h"

#include "WizardFixtures.h"
#include "platform/drives/HostTree.h"
#include "support/ModalDialogRun.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <functional>
#include <sstream>

namespace {

// A USB stick where a desktop mounts it, in a folder of the user's.
constexpr char kStickMount[] = "42 1 8:17 / /media/quelo/STICK rw shared:11 - vfat /dev/sdb1 rw";

// The dialog shows, and each control it shows has been given its place.
bool laidOut() {
    GtkWidget* window = GTK_WIDGET(CDialog::ActiveWindow());
    if (window == nullptr || !gtk_widget_get_mapped(window))
        return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(window))));
    bool placed = true;
    for (GList* child = children; child != nullptr; child = child->next) {
        GtkWidget* widget = GTK_WIDGET(child->data);
        // Before its first layout a control is one pixel wide.
        if (gtk_widget_is_visible(widget) && gtk_widget_get_allocated_width(widget) <= 1)
            placed = false;
    }
    g_list_free(children);
    return placed;
}

// Lets the toolkit lay out and draw what changed (for at most 5 s).
void settle() {
    for (int round = 0; round < 250; ++round) {
        while (gtk_events_pending())
            gtk_main_iteration();
        if (round >= 5 && laidOut())
            return;
        g_usleep(20000);
    }
}

// Runs the dialog; the user's steps run inside its modal loop once it
// shows, and close it.
void runDialog(CDialog& dialog, const std::function<void()>& steps) {
    EXPECT_NE(0, RunModalDialog(dialog, settle, steps, IDOK)) << "the dialog did not show";
}

void click(CDialog& dialog, int id) {
    gtk_button_clicked(GTK_BUTTON(dialog.FindControl(id)->outer));
    settle();
}

PangoRectangle logicalOf(GtkWidget* widget, const std::string& text, PangoRectangle* ink = nullptr) {
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.c_str());
    PangoRectangle logical, drawn;
    pango_layout_get_pixel_extents(layout, &drawn, &logical);
    g_object_unref(layout);
    if (ink != nullptr)
        *ink = drawn;
    return logical;
}

GtkAllocation allocationIn(GtkWidget* widget, GtkWidget* fixed) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    gtk_widget_translate_coordinates(widget, fixed, 0, 0, &a.x, &a.y);
    return a;
}

// Measures the texts of one dialog as it shows now.
class DialogTexts {
public:
    DialogTexts(CDialog& shown, UINT templateId, std::string name,
                std::vector<std::string> fromOutside = {})
        : dialog(shown), dialogTemplate(*FindWizardDialogTemplate(templateId)),
          screen(std::move(name)), outside(std::move(fromOutside)),
          fixed(gtk_bin_get_child(GTK_BIN(CDialog::ActiveWindow()))) {}

    void CheckEveryText() {
        checkDialogSize();
        GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
        for (GList* child = children; child != nullptr; child = child->next) {
            GtkWidget* widget = GTK_WIDGET(child->data);
            if (!gtk_widget_is_visible(widget))
                continue;
            checkInsideDialog(widget);
            checkFont(widget);
            if (GTK_IS_SCROLLED_WINDOW(widget))
                checkEdit(widget);
            else if (GTK_IS_FRAME(widget))
                checkGroupBox(widget);
            else if (GTK_IS_LABEL(widget))
                checkStatic(widget);
            else if (GTK_IS_COMBO_BOX(widget))
                checkDropDownList(widget);
            else if (GTK_IS_BUTTON(widget))
                checkButton(widget);
        }
        g_list_free(children);
    }

private:
    // The template's size, whatever the controls would like.
    void checkDialogSize() const {
        int width = 0, height = 0;
        gtk_widget_get_size_request(fixed, &width, &height);
        GtkWidget* window = gtk_widget_get_toplevel(fixed);
        EXPECT_EQ(gtk_widget_get_allocated_width(window), width) << screen;
        EXPECT_EQ(gtk_widget_get_allocated_height(window), height) << screen;
    }

    void checkInsideDialog(GtkWidget* widget) const {
        int width = 0, height = 0;
        gtk_widget_get_size_request(fixed, &width, &height);
        const CRect box = boxOf(widget);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height)
            << nameOf(widget) << " lies outside the dialog";
    }

    // The place the dialog gave the control, from its template.
    CRect boxOf(GtkWidget* widget) const {
        int x = 0, y = 0, width = 0, height = 0;
        gtk_container_child_get(GTK_CONTAINER(fixed), widget, "x", &x, "y", &y, nullptr);
        gtk_widget_get_size_request(widget, &width, &height);
        // A drop-down list is placed by its open list; closed it is one row high.
        if (height < 0)
            height = gtk_widget_get_allocated_height(widget);
        return {x, y, x + width, y + height};
    }

    std::string nameOf(GtkWidget* widget) const {
        for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
            const DialogControl& c = dialogTemplate.controls[i];
            // Static texts share the id of none.
            if (c.id < 0)
                continue;
            if (AfxControl* control = dialog.FindControl(c.id); control && control->outer == widget)
                return screen + ", control " + std::to_string(c.id);
        }
        return screen + ", a static text";
    }

    bool fromOutside(const std::string& text) const {
        for (const std::string& part : outside) {
            if (text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    void report(const std::string& control, const std::string& text, const PangoRectangle& size,
                int width, int height) const {
        std::printf("%-28s %4d x %-3d in %4d x %-3d \"%s\"\n", control.c_str(), size.width,
                    size.height, width, height, text.c_str());
    }

    // The stand-in face, whatever the template names.
    void checkFont(GtkWidget* widget) const {
        PangoContext* context = gtk_widget_get_pango_context(widget);
        PangoFont* font = pango_context_load_font(context, pango_context_get_font_description(context));
        ASSERT_NE(font, nullptr);
        PangoFontDescription* used = pango_font_describe(font);
        EXPECT_STREQ(pango_font_description_get_family(used), "DejaVu Sans") << nameOf(widget);
        pango_font_description_free(used);
        g_object_unref(font);
    }

    // Each line of the step's text on a line of its own, and all of the
    // text, wrapped as the edit wraps, in view without scrolling.
    void checkEdit(GtkWidget* scrolled) const {
        const CRect box = boxOf(scrolled);
        const GtkAllocation placed = allocationIn(scrolled, fixed);
        EXPECT_EQ(placed.width, box.Width()) << nameOf(scrolled);
        EXPECT_EQ(placed.height, box.Height()) << nameOf(scrolled);
        GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scrolled)));
        GdkRectangle visible;
        gtk_text_view_get_visible_rect(view, &visible);
        const int width = visible.width - gtk_text_view_get_left_margin(view) -
                          gtk_text_view_get_right_margin(view);
        const int height = visible.height - gtk_text_view_get_top_margin(view) -
                           gtk_text_view_get_bottom_margin(view);
        GtkTextIter start, end;
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* shown = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        const std::string text = shown;
        g_free(shown);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const PangoRectangle size = logicalOf(GTK_WIDGET(view), line);
            report(nameOf(scrolled), line, size, width, height);
            if (!fromOutside(line)) {
                EXPECT_LE(size.width, width) << nameOf(scrolled) << ": \"" << line << "\"";
            }
        }
        PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(view), text.c_str());
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        int wrappedWidth = 0, wrappedHeight = 0;
        pango_layout_get_pixel_size(layout, &wrappedWidth, &wrappedHeight);
        g_object_unref(layout);
        EXPECT_LE(wrappedHeight, height) << nameOf(scrolled) << ": the text needs scrolling";
    }

    // The text drawn from the box's top: as wide as the box at most, and
    // its pixels inside the box.
    void checkStatic(GtkWidget* label) const {
        const CRect box = boxOf(label);
        const std::string text = gtk_label_get_text(GTK_LABEL(label));
        PangoRectangle ink;
        const PangoRectangle size = logicalOf(label, text, &ink);
        report(nameOf(label), text, size, box.Width(), box.Height());
        EXPECT_LE(size.width, box.Width()) << nameOf(label) << ": \"" << text << "\"";
        int x = 0, y = 0;
        gtk_label_get_layout_offsets(GTK_LABEL(label), &x, &y);
        gtk_widget_translate_coordinates(gtk_widget_get_toplevel(label), fixed, x, y, &x, &y);
        EXPECT_GE(y + ink.y, box.top) << nameOf(label) << ": \"" << text << "\"";
        EXPECT_LE(y + ink.y + ink.height, box.bottom) << nameOf(label) << ": \"" << text << "\"";
    }

    // The caption on the frame, inside the box.
    void checkGroupBox(GtkWidget* frame) const {
        const CRect box = boxOf(frame);
        GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(frame));
        if (label == nullptr)
            return;
        const std::string text = gtk_label_get_text(GTK_LABEL(label));
        const PangoRectangle size = logicalOf(label, text);
        const GtkAllocation placed = allocationIn(label, fixed);
        report(nameOf(frame), text, size, box.right - placed.x, box.Height());
        EXPECT_LE(size.width, placed.width) << nameOf(frame) << ": \"" << text << "\"";
        EXPECT_LE(placed.x + placed.width, box.right) << nameOf(frame) << ": \"" << text << "\"";
        EXPECT_GE(placed.y, box.top) << nameOf(frame);
    }

    // Each row in the closed box's text area, unless it comes from outside
    // and the box cuts it with an ellipsis.
    void checkDropDownList(GtkWidget* combo) const {
        const CRect box = boxOf(combo);
        EXPECT_EQ(allocationIn(combo, fixed).width, box.Width()) << nameOf(combo);
        GtkWidget* cellView = gtk_bin_get_child(GTK_BIN(combo));
        const GtkAllocation area = allocationIn(cellView, fixed);
        EXPECT_GE(area.x, box.left) << nameOf(combo);
        EXPECT_LE(area.x + area.width, box.right) << nameOf(combo);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
        ASSERT_NE(cells, nullptr);
        int xpad = 0, ellipsize = 0;
        g_object_get(cells->data, "xpad", &xpad, "ellipsize", &ellipsize, nullptr);
        g_list_free(cells);
        const int width = area.width - 2 * xpad;
        GtkTreeModel* rows = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
        GtkTreeIter row;
        for (bool more = gtk_tree_model_get_iter_first(rows, &row); more;
             more = gtk_tree_model_iter_next(rows, &row)) {
            gchar* shown = nullptr;
            gtk_tree_model_get(rows, &row, 0, &shown, -1);
            const std::string text = shown;
            g_free(shown);
            const PangoRectangle size = logicalOf(cellView, text);
            report(nameOf(combo), text, size, width, area.height);
            if (fromOutside(text)) {
                EXPECT_NE(ellipsize, PANGO_ELLIPSIZE_NONE) << nameOf(combo);
            } else {
                EXPECT_LE(size.width, width) << nameOf(combo) << ": \"" << text << "\"";
            }
            EXPECT_LE(size.height, area.height) << nameOf(combo) << ": \"" << text << "\"";
        }
    }

    // An owner-drawn button's caption, drawn on one line over the whole
    // button; a push button's label inside it.
    void checkButton(GtkWidget* button) const {
        const CRect box = boxOf(button);
        std::string text;
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(button));
        if (child != nullptr && GTK_IS_LABEL(child)) {
            text = gtk_label_get_text(GTK_LABEL(child));
            const GtkAllocation placed = allocationIn(child, fixed);
            EXPECT_GE(placed.x, box.left) << nameOf(button);
            EXPECT_LE(placed.x + placed.width, box.right) << nameOf(button);
            EXPECT_LE(logicalOf(child, text).width, placed.width) << nameOf(button);
        } else {
            text = captionOf(button);
        }
        if (text.empty())
            return;
        const PangoRectangle size = logicalOf(child != nullptr ? child : button, text);
        report(nameOf(button), text, size, box.Width(), box.Height());
        EXPECT_LE(size.width, box.Width()) << nameOf(button) << ": \"" << text << "\"";
        EXPECT_LE(size.height, box.Height()) << nameOf(button) << ": \"" << text << "\"";
    }

    std::string captionOf(GtkWidget* button) const {
        for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
            AfxControl* control = dialog.FindControl(dialogTemplate.controls[i].id);
            if (control == nullptr || control->outer != button)
                continue;
            if (const auto* captioned = dynamic_cast<CCaptionBitmapButton*>(control->bound))
                return captioned->Caption();
        }
        return std::string();
    }

    CDialog& dialog;
    const DialogTemplate& dialogTemplate;
    std::string screen;
    std::vector<std::string> outside;
    GtkWidget* fixed;
};

class FirmwareWizardDlgTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
        firmware.file("QUELO_FW_122.BIN", ImageBytes(70000));
        app.m_lpCmdLine = firmware.path;
        drives.disk(kStick, "sdb", "1");
        drives.partition(kStick, "sdb", "sdb1");
        drives.label("STICK", "sdb1");
        drives.folder("/media/quelo/STICK");
        setenv("QUELO_DRIVES_ROOT", drives.write().c_str(), 1);
        stickRow = drives.root + "/media/quelo/STICK  (STICK)";
    }
    void TearDown() override { unsetenv("QUELO_DRIVES_ROOT"); }

    void insertStick() {
        drives.mount(kStickMount);
        drives.write();
    }

    CFirmwareWizardApp app;
    ScratchFolder firmware;
    HostTree drives;
    std::string stickRow;
};

// Started without a drive, the stick put in and Refresh pressed, the image
// copied, and the short instructions shown.
TEST_F(FirmwareWizardDlgTest, EveryTextOfEveryStepFitsItsBox) {
    CFirmwareWizardDlg wizard;
    runDialog(wizard, [&] {
        DialogTexts(wizard, IDD_FIRMWAREWIZARD_DIALOG, "step 0").CheckEveryText();
        click(wizard, IDC_CONTINUE);
        DialogTexts(wizard, IDD_FIRMWAREWIZARD_DIALOG, "step 1, no drive").CheckEveryText();
        insertStick();
        click(wizard, IDC_REFRESH);
        DialogTexts(wizard, IDD_FIRMWAREWIZARD_DIALOG, "step 1", {stickRow}).CheckEveryText();
        click(wizard, IDC_COPY);
        DialogTexts(wizard, IDD_FIRMWAREWIZARD_DIALOG, "step 2", {stickRow}).CheckEveryText();
        wizard.SetWizardStep(kStepShortInstructions);
        settle();
        DialogTexts(wizard, IDD_FIRMWAREWIZARD_DIALOG, "step 3").CheckEveryText();
    });
}

TEST_F(FirmwareWizardDlgTest, EveryTextOfTheAboutBoxFitsItsBox) {
    CWizardAboutDlg about;
    runDialog(about, [&] { DialogTexts(about, IDD_ABOUTBOX, "About box").CheckEveryText(); });
}

} // namespace
