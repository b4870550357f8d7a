// A window with an action list view and a chooser, for the checks under a
// real X server (tests/xvfb): it prints where the rows and entries lie and
// what the user's touches and drags did.

#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegTextButton.h"
#include "shell/widgets/AdvChooserWnd.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/AdvSignals.h"
#include "tests/demo/DemoFrame.h"

#include <cstdio>
#include <string>

namespace {

// Shows a list of twelve rows beside a chooser of three entries, prints points inside them to aim
// at, then turns the widgets' signals into lines on standard output. The constructor fills both
// widgets before it calls report, which reads the rectangles of live rows and entries. From then
// on Message matches each signal by type and id, and tell prints it.
constexpr uint16_t kListId = 2008;
constexpr uint16_t kChooserId = 7;
constexpr int32_t kRows = 12;

class ListFrame : public DemoFrame {
public:
    explicit ListFrame(const PegRect& rect) : DemoFrame(rect) {
        SetColor(0x0000);
        mList = new AdvListViewActionCtrl(PegRect(10, 10, 249, 189), kListId);
        Add(mList);
        for (int32_t i = 0; i < kRows; ++i) {
            const std::u16string title = u"Sensor " + std::u16string(1, char16_t(u'A' + i));
            mList->List()->AddRow(title.c_str(), u"Area", i + 1, false);
        }
        mChooser = new AdvChooserWnd(PegRect(260, 10, 389, 189), kChooserId, 2);
        Add(mChooser);
        for (const char16_t* t : {u"Backup 1", u"Backup 2", u"Backup 3"})
            mChooser->AddItem(t);
        report();
    }

    // The list's choice is taken from the payload, the chooser's by asking it for its selection.
    // Signals matched here stop with 0; the rest go to PegWindow.
    int Message(const PegMessage& m) override {
        if (m.type == AdvSignalType(kMsgRowChosen, kListId))
            tell("chosen", m.payload.value);
        else if (m.type == AdvSignalType(kMsgRowChosen, kChooserId))
            tell("chooser", mChooser->GetSelection());
        else if (m.type == AdvSignalType(kMsgRowAction, kChooserId))
            tell("load", mChooser->GetSelection());
        else
            return PegWindow::Message(m);
        return 0;
    }

private:
    void report() {
        for (int32_t i = 0; i < 4; ++i) {
            const PegRect r = mList->List()->RowRect(i);
            std::printf("row %d %d %d\n", int(i), int(r.left + 60), int(r.top + 13));
        }
        const PegRect e = mChooser->Body()->Entry(1)->Rect();
        std::printf("entry 1 %d %d\n", int(e.left + 10), int(e.top + 5));
        std::fflush(stdout);
    }

    void tell(const char* what, int32_t value) {
        std::printf("%s %d\n", what, int(value));
        // Compared as a std::string because == on two char pointers would compare addresses. The
        // detail button's place is told only after a choice in the chooser, and not for a negative
        // selection.
        if (std::string(what) == "chooser" && value >= 0) {
            const PegRect b = mChooser->Body()->DetailButton()->Rect();
            std::printf("button %d %d\n", int(b.left + 5), int(b.top + 3));
        }
        std::fflush(stdout);
    }

    AdvListViewActionCtrl* mList;
    AdvChooserWnd* mChooser;
};

} // namespace

int main() {
    return RunDemo<ListFrame>();
}
