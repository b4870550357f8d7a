#include "gui/check/ScreenAudit.h"

#include "gui/check/ThingNames.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegWindow.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextBox.h"
#include "gui/home/HomeScreen.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>

namespace {

bool contains(const PegRect& outer, const PegRect& inner) {
    return (outer & inner) == inner;
}

bool barShown(const PegScrollBar* bar) {
    return bar != nullptr && bar->IsVisible();
}

// What the parent's scroll bars reach: a child past the parent's edge is
// reachable in the direction of a shown bar.
bool reachable(const PegThing& parent, const PegRect& child) {
    const auto* window = dynamic_cast<const PegWindow*>(&parent);
    if (window == nullptr)
        return false;
    const PegRect r = parent.Rect();
    const bool pastSides = child.left < r.left || child.right > r.right;
    const bool pastEnds = child.top < r.top || child.bottom > r.bottom;
    return (!pastSides || barShown(window->HorizontalBar())) &&
           (!pastEnds || barShown(window->VerticalBar()));
}

// A thing a scrolling window holds outside its view: the bar reaches it.
bool scrolledOut(const PegThing& thing) {
    for (const PegThing* t = thing.Parent(); t != nullptr; t = t->Parent())
        if (const auto* window = dynamic_cast<const PegWindow*>(t))
            if ((barShown(window->VerticalBar()) || barShown(window->HorizontalBar())) &&
                !contains(window->Rect(), thing.Rect()))
                return true;
    return false;
}

// A row button's title is raised over the top of its text box, and both
// texts lie over the whole button.
bool placedByRowButton(const PegThing& thing) {
    const PegThing* box = thing.Parent();
    if (dynamic_cast<const DualTextBox*>(box) == nullptr)
        return false;
    // An empty text has no face and draws nothing: a picture-only button
    // lower than the font leaves it where the centring puts it.
    const std::string text = ThingText(thing);
    if (text.find_first_not_of(' ') == std::string::npos)
        return true;
    return box->Parent() != nullptr && contains(box->Parent()->Rect(), thing.Rect());
}

// The overlays the screens lay out on purpose.
bool laidOver(const PegThing& parent, const PegThing& a, const PegThing& b) {
    // A pane's picture, or a control made over the whole pane (the slider
    // panel's slider), lies under all of the pane's other controls.
    if (a.Rect() == parent.Rect() || b.Rect() == parent.Rect())
        return true;
    // Where one rectangle ends on the line the next begins, as the layouts
    // give them ("to (right, close.top)").
    const PegRect common = a.Rect() & b.Rect();
    if (common.Width() == 1 || common.Height() == 1)
        return true;
    // A row button's title spans the row; its value lies over the title's
    // right part.
    if (dynamic_cast<const DualTextBox*>(&parent) != nullptr)
        return true;
    for (const PegThing* t : {&a, &b}) {
        // A settings table's cells hold the labels and the controls.
        if (dynamic_cast<const TableWnd*>(t) != nullptr)
            return true;
        // The title rectangle reaches 7 pixels into the window body.
        if (dynamic_cast<const PegPrompt*>(t) != nullptr && t->Rect() == GetTitleRect())
            return true;
    }
    if (dynamic_cast<const HomeScreen*>(&parent) != nullptr) {
        for (const PegThing* t : {&a, &b})
            // The picture's overlay lies under the edge controls; the status
            // bar under the tool label and the inspection-name button, whose
            // bottom the pending line's top runs over.
            if (dynamic_cast<const DeviceOverlayCtrl*>(t) != nullptr ||
                dynamic_cast<const MultiStatusBar*>(t) != nullptr || t->Id() == kPendingLineId)
                return true;
    }
    // The option pane keeps its list's bottom 25 pixels above its own, and
    // its footnote begins 31 above.
    if (dynamic_cast<const MultipleRadioButtons*>(&parent) != nullptr)
        return true;
    // Scroll bars are the window's own parts beside its client area.
    return a.StatusIs(kThingSystem) || b.StatusIs(kThingSystem);
}

struct Audit {
    const PegThing& screen;
    std::vector<std::string>& problems;

    void problem(const PegThing& thing, const std::string& what) {
        problems.push_back(Describe(thing) + ": " + what);
    }

    void visit(const PegThing& thing) {
        const PegRect logical = LogicalScreenRect();
        if (!contains(logical, thing.Rect()) && !scrolledOut(thing))
            problem(thing, "lies outside the screen " + RectText(logical));
        const PegThing* parent = thing.Parent();
        if (&thing != &screen && parent != nullptr && !contains(parent->Rect(), thing.Rect()) &&
            !reachable(*parent, thing.Rect()) && !placedByRowButton(thing))
            problem(thing, "lies outside its parent " + Describe(*parent));
        if (const auto* box = dynamic_cast<const PegTextBox*>(&thing))
            checkLines(*box);
        for (const PegThing* a = thing.First(); a != nullptr; a = a->Next()) {
            if (!a->IsVisible())
                continue;
            for (const PegThing* b = a->Next(); b != nullptr; b = b->Next())
                if (b->IsVisible() && a->Rect().Overlap(b->Rect()) && !laidOver(thing, *a, *b))
                    problem(*a, "overlaps its sibling " + Describe(*b));
            visit(*a);
        }
    }

    void checkLines(const PegTextBox& box) {
        checkWords(box);
        if (barShown(box.VerticalBar()))
            return;
        checkWhole(box);
        int32_t lines = 0; // up to the last that shows something
        for (int32_t i = 0; i < box.LineCount(); ++i)
            if (box.LineText(i).find_first_not_of(u" ") != std::u16string::npos)
                lines = i + 1;
        const int32_t room = std::max(1, box.ClientRect().Height() / box.LineHeight());
        if (lines > room)
            problem(box, "wraps to " + std::to_string(lines) + " lines where " +
                             std::to_string(room) + " fit and nothing scrolls");
    }

    // A word wider than the box goes on over the next line, "19" over "2":
    // a line that ends where the next begins, inside a word. Texts of the
    // wide font's scripts break beside any of their characters; a path the
    // program shows (the user's folder) may be longer than a line.
    void checkWords(const PegTextBox& box) {
        const auto inWord = [](char16_t c) {
            return c != u' ' && c != u'\r' && c != u'\n' && c < 0x2E80;
        };
        const std::u16string& text = box.Text();
        size_t end = 0;
        for (int32_t i = 0; i < box.LineCount(); ++i) {
            const std::u16string line = box.LineText(i);
            const size_t at = text.find(line, end);
            if (line.empty() || at == std::u16string::npos)
                continue;
            size_t word = at;
            while (word > 0 && inWord(text[word - 1]))
                --word;
            if (i > 0 && at == end && word < at && inWord(text[at]) && text[word] != u'/') {
                problem(box, "text \"" + Utf16ToUtf8(text) + "\" breaks a word after \"" +
                                 Utf16ToUtf8(box.LineText(i - 1)) + "\"");
                return;
            }
            end = at + line.size();
        }
    }

    // A box kept to one line ends its text after the last whole character
    // that fits: a text is whole when its lines show every character of it
    // but the blanks and breaks they end at.
    void checkWhole(const PegTextBox& box) {
        const auto seen = [](const std::u16string& t) {
            return std::count_if(t.begin(), t.end(), [](char16_t c) {
                return c != u' ' && c != u'\r' && c != u'\n';
            });
        };
        std::u16string shown;
        for (int32_t i = 0; i < box.LineCount(); ++i)
            shown += box.LineText(i);
        if (seen(shown) < seen(box.Text()))
            problem(box, "text \"" + Utf16ToUtf8(box.Text()) + "\" is cut to \"" +
                             Utf16ToUtf8(shown) + "\"");
    }

    void cut(const CutText& c) {
        const PegThing& thing = *c.thing;
        if (c.glyphless > 0)
            problem(thing, "text \"" + Utf16ToUtf8(c.text) + "\" is drawn in a font without " +
                               std::to_string(c.glyphless) + " of its characters");
        if (c.cell.IsEmpty() || (c.cell & c.view) == c.cell)
            return;
        const auto* box = dynamic_cast<const PegTextBox*>(&thing);
        if (box != nullptr && barShown(box->VerticalBar()))
            return; // its lines scroll
        if (!contains(thing.Rect(), c.cell)) {
            problem(thing, "text \"" + Utf16ToUtf8(c.text) + "\" " + RectText(c.cell) +
                               " runs past its box");
            return;
        }
        // Cut by what holds the control: reported as the control's place,
        // or a scrolled list's view.
        for (const PegThing* t = thing.Parent(); t != nullptr; t = t->Parent())
            if (!contains(t->Rect(), c.cell))
                return;
        problem(thing, "text \"" + Utf16ToUtf8(c.text) + "\" " + RectText(c.cell) +
                           " is cut to " + RectText(c.view & c.cell));
    }
};

} // namespace

bool IsWithin(const PegThing* thing, const PegThing& screen) {
    for (const PegThing* t = thing; t != nullptr; t = t->Parent())
        if (t == &screen)
            return true;
    return false;
}

void AuditOverlayTexts(const PegThing& screen, const std::vector<ShownText>& shown,
                       std::vector<std::string>& problems) {
    for (const ShownText& s : shown) {
        const auto* overlay = dynamic_cast<const DeviceOverlayCtrl*>(s.thing);
        if (overlay == nullptr || s.ink.IsEmpty() || !IsWithin(overlay, screen) ||
            overlay->Parent() == nullptr)
            continue;
        for (const PegThing* c = overlay->Parent()->First(); c != nullptr && c != overlay;
             c = c->Next())
            if (c->IsVisible() && c->Rect().Overlap(s.ink)) {
                problems.push_back(Describe(*overlay) + ": text \"" + Utf16ToUtf8(s.text) + "\" " +
                                   RectText(s.ink) + " lies under " + Describe(*c));
                break;
            }
    }
}

void AuditScreen(const PegThing& screen, const std::vector<CutText>& cuts,
                 std::vector<std::string>& problems) {
    Audit audit{screen, problems};
    audit.visit(screen);
    for (const CutText& c : cuts)
        if (c.thing != nullptr && IsWithin(c.thing, screen))
            audit.cut(c);
}
