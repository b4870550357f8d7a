#pragma once

// The "Data To Export" screen: one check box for each field a data export
// can send, over six pages (general, Area, Blemish, Match, Sort, Barcode).
// The general page opens the tool pages of the emulated model's product
// line. The boxes are the only working copy: leaving through Home, or Back
// from the general page, stores what differs and saves CONFIG.CFG once.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <vector>

class DualTextButton;
class PegCheckBox;
class PegPrompt;

constexpr int32_t kDataExportPages = 6; // general, Area, Blemish, Match, Sort, Barcode

// A field of the export: its box and label, and its flag.
struct DataExportField {
    uint16_t boxId;
    uint16_t sid;
    uint8_t (*get)();
    int32_t (*set)(int32_t value, int32_t ctxA, int32_t ctxB);
};

// A page's body: its check-box rows, bound to their flags.
class DataExportBaseCheckListInternal : public PegThing {
public:
    DataExportBaseCheckListInternal(const PegRect& rect, const DataExportField* fields,
                                    int32_t count);
    ~DataExportBaseCheckListInternal() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    // Ticks each box from its flag.
    virtual void LoadSettings();
    // Stores every box that differs from its flag; true when one did.
    virtual bool SaveSettings();
    virtual void Relayout(const PegRect& rect) = 0;

    PegCheckBox* Box(uint16_t id) const;

protected:
    // The row at a position (0 = top) and indentation, in the body.
    PegRect rowRect(int32_t position, int32_t indent) const;
    void placeRow(PegThing* row, int32_t position, int32_t indent);
    // The body ends 2 pixels below its last row.
    void endAfterRow(int32_t position);
    // Each shown box framed, from its left to the body's right; the box
    // given reaches down to the bottom given.
    void outlineBoxes(const PegCheckBox* tall, int32_t tallBottom);

    std::vector<PegCheckBox*> mBoxes; // in the order of the fields
    const DataExportField* mFields;
    int32_t mFieldCount;
};

// A tool page: its fields from the top, in their order.
class DataExportToolCheckListInternal : public DataExportBaseCheckListInternal {
public:
    DataExportToolCheckListInternal(const PegRect& rect, const DataExportField* fields,
                                    int32_t count);
    void Relayout(const PegRect& rect) override;
};

class DataExportAreaCheckListInternal : public DataExportToolCheckListInternal {
public:
    explicit DataExportAreaCheckListInternal(const PegRect& rect);
};
class DataExportBlemishCheckListInternal : public DataExportToolCheckListInternal {
public:
    explicit DataExportBlemishCheckListInternal(const PegRect& rect);
};
class DataExportMatchCheckListInternal : public DataExportToolCheckListInternal {
public:
    explicit DataExportMatchCheckListInternal(const PegRect& rect);
};
class DataExportSortCheckListInternal : public DataExportToolCheckListInternal {
public:
    explicit DataExportSortCheckListInternal(const PegRect& rect);
};
class DataExportBarcodeCheckListInternal : public DataExportToolCheckListInternal {
public:
    explicit DataExportBarcodeCheckListInternal(const PegRect& rect);
};

// The general page: Pass/Fail Output, Inspection Name, Sensor Result with
// the sub rows of the model's line, Frame # and Inspection Time (ms). The
// sub rows take input only while Sensor Result is ticked.
class DataExportCheckListInternal : public DataExportBaseCheckListInternal {
public:
    static constexpr int32_t kToolRows = 5; // Area, Blemish, Match, Sort, Barcode

    explicit DataExportCheckListInternal(const PegRect& rect);
    ~DataExportCheckListInternal() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void LoadSettings() override;
    void Relayout(const PegRect& rect) override;
    void SetSensorResultRowsEnabled(bool enabled);

    // Area, Blemish, Match, Sort, Barcode.
    PegPrompt* ToolPrompt(int32_t tool) const { return mToolPrompts[tool]; }
    DualTextButton* ToolArrow(int32_t tool) const { return mToolArrows[tool]; }

private:
    // Colours and input of the sub rows, without a new layout.
    void setSubRowsEnabled(bool enabled);
    // The sub rows of the model's line, each with its indentation.
    struct SubRow {
        PegThing* row;
        int32_t indent;
        DualTextButton* arrow;
    };
    std::vector<SubRow> subRows() const;
    void onArrow(int32_t tool);

    PegPrompt* mToolPrompts[kToolRows] = {};
    DualTextButton* mToolArrows[kToolRows] = {};
    bool mSubRowsEnabled = true;
};

// A page: a scrolling window around one body.
class DataExportBaseCheckListWnd : public PegWindow {
public:
    DataExportBaseCheckListWnd(const PegRect& rect, uint16_t id,
                               DataExportBaseCheckListInternal* body);

    int Message(const PegMessage& message) override;
    // Lays the body out for the rectangle, then takes it.
    void Relayout(const PegRect& rect);

    DataExportBaseCheckListInternal* Body() const { return mBody; }

private:
    DataExportBaseCheckListInternal* mBody;
};

class DataExportCheckListWnd : public DataExportBaseCheckListWnd {
public:
    explicit DataExportCheckListWnd(const PegRect& rect);
};
class DataExportAreaCheckListWnd : public DataExportBaseCheckListWnd {
public:
    explicit DataExportAreaCheckListWnd(const PegRect& rect);
};
class DataExportBlemishCheckListWnd : public DataExportBaseCheckListWnd {
public:
    explicit DataExportBlemishCheckListWnd(const PegRect& rect);
};
class DataExportMatchCheckListWnd : public DataExportBaseCheckListWnd {
public:
    explicit DataExportMatchCheckListWnd(const PegRect& rect);
};
class DataExportSortCheckListWnd : public DataExportBaseCheckListWnd {
public:
    explicit DataExportSortCheckListWnd(const PegRect& rect);
};
class DataExportBarcodeCheckListWnd : public DataExportBaseCheckListWnd {
public:
    explicit DataExportBarcodeCheckListWnd(const PegRect& rect);
};

class DataExportSelScrn : public PegWindow {
public:
    DataExportSelScrn();
    ~DataExportSelScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // Shows the general page and reloads every box from the settings.
    void LoadSettings();
    void SaveSettings();
    void ShowPage(int32_t page);

    int32_t Page() const { return mPage; }
    DataExportBaseCheckListWnd* Window(int32_t page) const { return mWindows[page]; }
    DataExportBaseCheckListInternal* Body(int32_t page) const { return mWindows[page]->Body(); }
    DataExportCheckListInternal* General() const;
    PegPrompt* Title() const { return mTitle; }

private:
    void placeFrame();
    void leave(bool home);

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DataExportBaseCheckListWnd* mWindows[kDataExportPages] = {};
    int32_t mPage = 0;
};
