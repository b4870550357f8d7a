/*
 * Shows the results of the selected sort tool, one table row per trained pattern, in one of four
 * views chosen by viewMode. Refresh finds the tool in the active inspection buffer, has readSlot
 * turn each pattern slot into text, and passes the trained ones to the table. The member
 * layoutDirty ties the steps together: while it is set, the table is cleared and gets new cells,
 * otherwise the existing cells just receive new text. Relayout places the controls and sets that
 * flag, so Refresh clears it only after calling Relayout. Clicks lead back to the statistics page
 * or on to the help.
 */
#include "gui/home/DisplayInspDetailsWnd.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeScreen.h"
#include "gui/system/QueloStatPage.h"
#include "inspection/Inspection.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kDetailsFrameStyle = 2;
// Treated the same as kBackId when a click arrives.
constexpr uint16_t kCloseControlId = 6;
constexpr uint16_t kTitleId = 2;
constexpr uint16_t kHelpId = 7;
constexpr uint16_t kBackId = 8;
constexpr uint16_t kTitleStyle = 9601;
constexpr uint16_t kPatternPromptStyle = 16449;
constexpr uint16_t kValuePromptStyle = 16513;
constexpr uint16_t kLabelCellStyle = 8257;
constexpr uint16_t kValueCellStyle = 8321;
constexpr uint16_t kTableScrollMode = 130;
constexpr int32_t kTitleLength = 1000;
constexpr COLORVAL kLabelCellFill = 0x6BC9;
// Kept free on both the left and right, so usable widths are the window's width less twice this
// value.
constexpr int32_t kMargin = 10;
constexpr int32_t kGap = 5;
constexpr int32_t kCellSpacing = 2;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kButtonOffset = 3;
constexpr int32_t kTitleHeightLess = 6;
constexpr int32_t kTitleGap = 2;
constexpr int32_t kTableTitleGap = 15;
// A prompt without text or font is taken as this wide.
constexpr int32_t kMissingPromptWidth = 30;

constexpr uint16_t kSidHistory = 999;
constexpr uint16_t kSidPattern = 1512;
constexpr uint16_t kSidMin = 1183;
constexpr uint16_t kSidMax = 1177;
constexpr uint16_t kSidCount = 497;
constexpr uint16_t kSidHelpNotAvailable = 930;

const PegFont* const kStandardFont = &kLatinFont17;
const PegFont* const kSmallFont = &kLatinFont12;

// One row per view, found with viewMode - 1; isView must have accepted the mode before that index
// is used.
struct ViewTexts {
    uint16_t titleSid;
    // Only the first value prompt changes its text between views; the second keeps the one it was
    // created with.
    uint16_t firstPromptSid;
    // Either 1 or 2. The table has one column more than this, for the pattern label.
    int32_t valueColumns;
    uint16_t helpBodySid;
};

// Views 1 to 4; the title is also the help topic's title.
constexpr ViewTexts kViews[] = {
    {1503, kSidCount, 1, 978},
    {1504, kSidMin, 2, 979},
    {1501, kSidMin, 2, 976},
    {1502, kSidMin, 2, 977},
};

bool isView(int32_t mode) {
    return mode >= kDetailsPatternCount && mode <= kDetailsHistoryPercentMatch;
}

// Cut so the terminator fits in capacity units.
void copyBounded(char16_t* dst, int32_t capacity, const std::u16string& text) {
    // Capacity must be at least 1. With a capacity of 8, a text of 10 units is cut to 7 and the
    // terminator goes to index 7.
    const size_t n = std::min(text.size(), size_t(capacity - 1));
    std::copy_n(text.data(), n, dst);
    dst[n] = 0;
}

std::u16string decimal(int32_t value) {
    // Digits and the minus sign are plain ASCII, so each char widens to one UTF-16 unit unchanged.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Works on its own copy, so the caller's rectangle keeps its place.
PegRect moved(PegRect r, int32_t dx, int32_t dy) {
    r.Shift(dx, dy);
    return r;
}

int32_t promptWidth(const PegPrompt* prompt) {
    const PegFont* font = prompt->GetFont();
    if (font == nullptr || prompt->Text().empty())
        return kMissingPromptWidth;
    return TextWidth(prompt->DataGet(), font);
}

// Does nothing for a child that already has a parent, as detach does nothing for one without;
// showViewTexts can therefore call them on every refresh.
void attach(PegThing* parent, PegThing* child) {
    if (child->Parent() == nullptr)
        parent->Add(child);
}

void detach(PegThing* child) {
    if (PegThing* parent = child->Parent())
        parent->Remove(child);
}

} // namespace

DisplayInspDetailsWnd::DisplayInspDetailsWnd()
    : PegWindow(LogicalScreenRect(), 0, kDetailsFrameStyle) {
    CreateControls();
}

// The value prompt that view 1 takes off is no child then, so every control
// is destroyed here rather than left to the window.
DisplayInspDetailsWnd::~DisplayInspDetailsWnd() {
    delete title;
    delete helpButton;
    delete backButton;
    delete patternPrompt;
    delete firstValuePrompt;
    delete secondValuePrompt;
    // The cells are cleared while the table that holds them still exists.
    table->ClearCells(true);
    delete table;
}

void DisplayInspDetailsWnd::CreateControls() {
    helpButton = new DualTextButton(GetTopRightCornerRect(), kHelpId, &kHelpButton,
                                    &kHelpButtonPressed, uint16_t(0), uint16_t(0), kStyleEnabled);
    Add(helpButton);
    backButton = new DualTextButton(GetBottomLeftCornerRect(), kBackId, &kBackButton,
                                    &kBackButtonPressed, uint16_t(0), uint16_t(0), kStyleEnabled);
    Add(backButton);
    title = new PegTextBox(GetTitleRect(), kTitleId, kTitleStyle, LookupSidText(kSidHistory),
                           kTitleLength, kStandardFont);
    title->SetColor(kYellow);
    title->SetTextColors(0, 0);
    Add(title);
    // The prompts start with empty rectangles; Relayout, at the end of this method, gives them
    // their places.
    patternPrompt =
        new PegPrompt(PegRect(), LookupSidText(kSidPattern), 0, kPatternPromptStyle, kSmallFont);
    firstValuePrompt =
        new PegPrompt(PegRect(), LookupSidText(kSidMin), 0, kValuePromptStyle, kSmallFont);
    secondValuePrompt =
        new PegPrompt(PegRect(), LookupSidText(kSidMax), 0, kValuePromptStyle, kSmallFont);
    for (PegPrompt* prompt : {patternPrompt, firstValuePrompt, secondValuePrompt}) {
        prompt->SetTextColors(kYellow, kYellow);
        Add(prompt);
    }
    // The title's rectangle is just a starting value, which Relayout replaces below.
    table = new TableWnd(GetTitleRect(), 2, 3);
    table->SetScrollMode(kTableScrollMode);
    Add(table);
    // Has to come before Relayout, which reads pageKind to decide how many value prompts to place.
    Reset();
    Relayout(mReal);
}

void DisplayInspDetailsWnd::Reset() {
    layoutDirty = 1;
    // No real row count or view equals -1, so the first successful Refresh sees both as changed
    // and builds the table.
    rowsShown = -1;
    rowCount = 0;
    // Counts table columns, label included: 2 means one value column, 3 means two.
    pageKind = 2;
    lastViewMode = -1;
    halfWidth = 0;
    columnWidth = 0;
    // Not a view, so Refresh returns false until a valid mode has been set.
    viewMode = 0;
    for (int32_t i = 0; i < kPatternSlots; ++i) {
        rowLabels[i][0] = 0;
        firstValues[i][0] = 0;
        secondValues[i][0] = 0;
        patternTrained[i] = 0;
    }
}

// Returns false, with texts and table untouched, if there is no active buffer, no valid view or no
// sort tool of the selected name.
bool DisplayInspDetailsWnd::Refresh() {
    MainFrame* frame = GetMainFrame();
    InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    if (buffer == nullptr || !isView(viewMode))
        return false;
    // The downcast relies on the lookup being limited to kSortTool.
    const auto* tool = static_cast<const Insp::SortTool*>(
        buffer->inspection.findToolByNameAndType(GetSelectedToolRef().name, Insp::kSortTool));
    if (tool == nullptr)
        return false;
    if (viewMode != lastViewMode) {
        layoutDirty = 1;
        lastViewMode = viewMode;
    }
    const int32_t valueColumns = kViews[viewMode - 1].valueColumns;
    rowCount = 0;
    bool anyPattern = false;
    for (int32_t n = 1; n <= kPatternSlots; ++n) {
        readSlot(*tool, n);
        // Also true for a pattern that is not trained. If the tool has no pattern at all, the
        // title and prompts keep their earlier texts.
        anyPattern = anyPattern || tool->getPattern(n) != nullptr;
        // An untrained pattern gets no row: it would only leave one empty.
        rowCount += patternTrained[n - 1];
    }
    if (anyPattern)
        showViewTexts(valueColumns);
    // The grid has a fixed number of rows, so a pattern gained or lost means a rebuild.
    if (rowCount != rowsShown) {
        layoutDirty = 1;
        rowsShown = rowCount;
    }
    // The flag must stay set until fillRows is done, because setCell reads it to choose between
    // creating a cell and updating one.
    if (layoutDirty) {
        pageKind = valueColumns + 1;
        table->ClearCells(true);
        // Told not to reposition, since Relayout below gives the table its rectangle.
        setUpTable(rowCount, pageKind, false);
    }
    fillRows(valueColumns);
    rowsShown = rowCount;
    table->Redraw();
    if (layoutDirty) {
        Relayout(mReal);
        // Relayout sets the flag itself, so clearing it any earlier would force a rebuild on every
        // refresh.
        layoutDirty = 0;
    }
    return true;
}

// Slots are numbered from 1 for the tool's getters, while the arrays here and the tool's
// statistics start at 0.
void DisplayInspDetailsWnd::readSlot(const Insp::SortTool& tool, int32_t n) {
    const int32_t i = n - 1;
    // Emptied first, so a slot whose pattern is gone does not keep its old text.
    rowLabels[i][0] = firstValues[i][0] = secondValues[i][0] = 0;
    patternTrained[i] = 0;
    const Insp::SortPattern* pattern = tool.getPattern(n);
    if (pattern == nullptr)
        return;
    // A pattern counts as trained when its target is valid. The label joins number and name: slot
    // 3 named Cap gives "3:  Cap". An untrained pattern gets values below, but fillRows skips it.
    if (pattern->target.valid) {
        patternTrained[i] = 1;
        copyBounded(rowLabels[i], kLabelUnits, decimal(n) + u":  " + pattern->name);
    }
    int32_t first = 0, second = 0;
    switch (viewMode) {
    case kDetailsPatternCount:
        // A negative count is shown as 0. This view has one value column, so the second number is
        // not displayed.
        first = second = std::max(tool.getMatchCount(n), 0);
        break;
    case kDetailsPercentMatch:
        first = tool.getMinQuality(n);
        second = tool.getMaxQuality(n);
        break;
    case kDetailsHistoryCount:
        first = tool.statistics.slotCount[i].minimum;
        second = tool.statistics.slotCount[i].maximum;
        break;
    // Stands for kDetailsHistoryPercentMatch, as Refresh lets no mode outside the four views
    // through.
    default:
        first = tool.statistics.slotMeasure[i].minimum;
        second = tool.statistics.slotMeasure[i].maximum;
        break;
    }
    copyBounded(firstValues[i], kValueUnits, decimal(first));
    copyBounded(secondValues[i], kValueUnits, decimal(second));
}

void DisplayInspDetailsWnd::showViewTexts(int32_t valueColumns) {
    const ViewTexts& view = kViews[viewMode - 1];
    title->DataSet(LookupSidText(view.titleSid));
    firstValuePrompt->DataSet(LookupSidText(view.firstPromptSid));
    // With one value column the second prompt leaves the window but is kept for the next view that
    // needs it.
    if (valueColumns == 1)
        detach(secondValuePrompt);
    else
        attach(this, secondValuePrompt);
}

// Sizes the grid for the given rows and columns. For a window 320 wide, half is 150 and the label
// column 148; a single value column gets 150 - 4 = 146, and each of two gets 75 - 6 = 69.
void DisplayInspDetailsWnd::setUpTable(int32_t rows, int32_t kind, bool reposition) {
    const int32_t half = mReal.Width() / 2 - kMargin;
    PegTable* grid = table->Table();
    grid->SetGridSize(rows, kind);
    grid->SetCellSpacing(kCellSpacing);
    grid->SetColumnWidth(0, half - 2);
    const int32_t valueWidth = kind == 2 ? half - 2 * kind : half / 2 - 2 * kind;
    for (int32_t c = 1; c < kind; ++c)
        grid->SetColumnWidth(c, valueWidth);
    for (int32_t r = 0; r < rows; ++r)
        grid->SetRowHeight(r, kRowHeight);
    if (reposition)
        table->Resize(PegRect(mReal.left + kMargin, patternPromptRect.bottom + kGap,
                              mReal.right - kMargin, GetBottomLeftCornerRect().top - kGap));
    table->SetScrollMode(kTableScrollMode);
}

// Packs the trained slots without gaps: if slots 1 and 3 are trained, they land in rows 0 and 1.
// Slots are walked in the order Refresh counted them, so the rows filled match rowCount.
void DisplayInspDetailsWnd::fillRows(int32_t valueColumns) {
    int32_t row = 0;
    for (int32_t i = 0; i < kPatternSlots && row < rowCount; ++i) {
        if (!patternTrained[i])
            continue;
        if (layoutDirty)
            setCell(row, 0, rowLabels[i]);
        setCell(row, 1, firstValues[i]);
        if (valueColumns == 2)
            setCell(row, 2, secondValues[i]);
        ++row;
    }
    // Comes last, when all cells have their content.
    table->Table()->Layout();
}

// Works in two ways: with layoutDirty set it creates a new prompt for the cell, otherwise it
// changes the text of the one there. A cell that is empty or holds another kind of control is then
// left alone.
void DisplayInspDetailsWnd::setCell(int32_t row, int32_t column, const char16_t* text) {
    const std::u16string shown = u" " + std::u16string(text);
    PegTable* grid = table->Table();
    if (!layoutDirty) {
        if (auto* cell = dynamic_cast<PegPrompt*>(grid->GetCellClient(row, column)))
            cell->DataSet(shown.c_str());
        return;
    }
    const int32_t half = mReal.Width() / 2 - kMargin;
    const bool label = column == 0;
    // Uses the same half as setUpTable, but value cells come out narrower than their columns: at a
    // half of 150, 142 in a column of 146, or 63 in one of 69.
    const int32_t width =
        label ? half - 2 : (pageKind == 2 ? half : half / 2) - 4 * pageKind;
    // Rectangles include their last pixel, hence the - 1 on width and height.
    auto* cell = new PegPrompt(PegRect(0, 0, width - 1, kRowHeight - 1), shown.c_str(), 0,
                               label ? kLabelCellStyle : kValueCellStyle, kSmallFont);
    cell->SetColor(label ? kLabelCellFill : 0);
    cell->SetTextColors(kWhite, kWhite);
    // If the grid does not accept the cell, nobody else holds it and it is freed here.
    if (!grid->SetCellClient(row, column, cell))
        delete cell;
}

void DisplayInspDetailsWnd::Relayout(const PegRect& rect) {
    BeginDraw();
    Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect bottomLeft = GetBottomLeftCornerRect();
    // Both buttons are pushed outward into their corners, help to the right and up, back to the
    // left and down.
    helpButton->Resize(moved(topRight, kButtonOffset, -kButtonOffset));
    backButton->Resize(moved(bottomLeft, -kButtonOffset, kButtonOffset));
    const PegRect titleRect(topLeft.left, topLeft.top, topRight.left - kTitleGap,
                            topLeft.top + topLeft.Height() - kTitleHeightLess - 1);
    title->Resize(titleRect);
    // The room between title and table, a fixed gap plus one line of the wide font, is where the
    // column prompts go.
    table->Resize(PegRect(rect.left + kMargin,
                          titleRect.bottom + kTableTitleGap + TextHeight(WideFont()),
                          rect.right - kMargin, bottomLeft.top - kGap));
    // Cell widths depend on the window's width, so the next Refresh has to build new cells. When
    // Refresh is itself the caller, it clears the flag again.
    layoutDirty = 1;
    // The left half holds the pattern column, the right half the values. A width of 320 gives 150
    // for each; with two value columns columnWidth drops to 75, and the prompts' columns start 160
    // and 235 from the left edge.
    halfWidth = columnWidth = (rect.Width() - 2 * kMargin) / 2;
    const int32_t promptHeight = TextHeight(patternPrompt->GetFont());
    patternPromptRect = PegRect(topLeft.left + kMargin, topLeft.bottom + kGap,
                                topLeft.left + kMargin + halfWidth - 1,
                                topLeft.bottom + kGap + promptHeight - 1);
    patternPrompt->Resize(patternPromptRect);
    const int32_t valuesLeft = rect.left + kMargin + halfWidth;
    if (pageKind == 2) {
        placeValuePrompt(firstValuePrompt, valuesLeft, columnWidth, patternPromptRect.top);
    } else {
        columnWidth = (rect.Width() - 2 * kMargin) / 4;
        placeValuePrompt(firstValuePrompt, valuesLeft, columnWidth, patternPromptRect.top);
        placeValuePrompt(secondValuePrompt, valuesLeft + columnWidth, columnWidth,
                         patternPromptRect.top);
    }
    EndDraw();
}

// Centred over the value column that starts at left.
void DisplayInspDetailsWnd::placeValuePrompt(PegPrompt* prompt, int32_t left, int32_t width,
                                             int32_t top) {
    // A text 31 wide in a column of 75 starts 22 in from the column's left edge. One wider than
    // the column gives a negative offset and sticks out on both sides.
    const int32_t w = promptWidth(prompt);
    const int32_t x = left + (width - w) / 2;
    prompt->Resize(PegRect(x, top, x + w - 1, top + TextHeight(prompt->GetFont()) - 1));
}

int DisplayInspDetailsWnd::Message(const PegMessage& message) {
    if (IsControlSignal(message) && SignalCode(message.type) == kSignalClicked) {
        const uint16_t id = SignalId(message.type);
        if (id == kCloseControlId || id == kBackId)
            onBackClicked();
        else if (id == kHelpId)
            onHelpClicked();
    }
    // The base class gets the message even after a click was handled here, so onBackClicked must
    // leave this object alive.
    return PegWindow::Message(message);
}

void DisplayInspDetailsWnd::onBackClicked() {
    MainFrame* frame = GetMainFrame();
    HomeScreen* home = GetHomeScreen();
    // Without a main frame nothing happens at all, and the statistics page is not restored either.
    if (frame == nullptr)
        return;
    // The window is taken off the frame first, then the home screen brings its statistics page
    // back.
    frame->Remove(this);
    if (home != nullptr)
        home->RestoreStatPage();
}

void DisplayInspDetailsWnd::onHelpClicked() {
    HomeScreen* home = GetHomeScreen();
    if (home == nullptr)
        return;
    // A mode outside the four views must not index kViews; the "not available" text then serves as
    // both title and body.
    if (isView(viewMode))
        home->SetHelpTopic(kViews[viewMode - 1].titleSid, kViews[viewMode - 1].helpBodySid);
    else
        home->SetHelpTopic(kSidHelpNotAvailable, kSidHelpNotAvailable);
    // Called once the topic is set, so the help opens with the texts of the current view.
    home->ShowHelp();
}
