#pragma once

// The five check lists of the custom map editor: the general list (the
// fields every sensor publishes, and one row per sensor kind) and one list
// per kind (Area, Blemish, Match, Sort). Each shows what a field costs in
// the map, refuses a field the map has no room for, tells the editor of
// every change and stores what changed when the editor saves.
//
// A list is a scrolling window holding one body. Bodies notify the editor
// with the message 128 + 16 x window id + code, the body's id in the datum
// and the value in the payload.

#include "datastore/fieldbus/IEPublishCustomizableSpace.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <vector>

class DualTextButton;
class IndustrialEthernetCustomMapScrn;
class PegCheckBox;
class PegPrompt;

// Notification codes of a body.
constexpr uint16_t kCheckListOpenKind = 16384; // + kind 0 to 3
constexpr uint16_t kCheckListChanged = 16390;  // payload: the words per tool
constexpr uint16_t kCheckListRefused = 16391;  // payload: the refused box's id
// The editor's row update of the general list: datum 1000, payload the kind's
// body id, its reserved tool count and the cost of one tool in words.
constexpr uint16_t kMsgKindRowUpdate = 32518;
constexpr uint16_t kKindRowUpdateDatum = 1000;

constexpr int32_t kCustomMapKinds = 4; // Area, Blemish, Match, Sort

// A field a list offers: its box, label, cost in words and setting. A Sort
// pattern count (pattern >= 0) is the setting of that index.
struct CustomMapField {
    uint16_t boxId;
    uint16_t labelSids[3];
    int32_t patternNumber; // shown between the label's second and last SID; 0 none
    int32_t words;
    uint8_t (*get)();
    int32_t (*set)(int32_t value, int32_t ctxA, int32_t ctxB);
    int32_t pattern; // -1, or the Sort pattern count index 0 to 10
};

struct CustomMapKind {
    uint16_t windowId;
    uint16_t bodyId;
    uint16_t titleId;
    uint16_t kindSid;
    const CustomMapField* fields;
    int32_t fieldCount;
    int32_t (*getCount)();
    int32_t (*setCount)(int32_t count, int32_t ctxA, int32_t ctxB);
};

// Area, Blemish, Match and Sort, in that order.
const CustomMapKind& CustomMapKindAt(int32_t kind);
// The Sensor Name field's cost: 12 words where a text's length takes two
// registers, 11 otherwise.
int32_t SensorNameWords();
// A stored field enable, Sort pattern counts included.
bool StoredFieldEnabled(const CustomMapField& field);
// The words one tool of the kind takes by the stored settings, the general
// fields included.
int32_t StoredWordsPerTool(const CustomMapKind& kind);
// A stored tool count as the editor offers it (0 to 5).
int32_t StoredToolCount(const CustomMapKind& kind);

class IndustrialEthernetMapBaseCheckListInternal : public PegThing {
public:
    IndustrialEthernetMapBaseCheckListInternal(const PegRect& rect, uint16_t id, uint16_t windowId,
                                               IndustrialEthernetCustomMapScrn* editor);
    ~IndustrialEthernetMapBaseCheckListInternal() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    virtual void BuildChildren() = 0;
    virtual void LoadSettings() = 0;
    // True when anything was stored.
    virtual bool SaveSettings() = 0;
    virtual void Relayout(const PegRect& rect) = 0;
    virtual int32_t GetWordsPerTool() const = 0;

    int32_t ReservedToolCount() const { return mReservedToolCount; }
    void SetReservedToolCount(int32_t count) { mReservedToolCount = count; }
    bool InWords() const { return mWords; }
    PegCheckBox* Box(uint16_t id) const;
    PegPrompt* HeaderPrompt() const { return mHeader; }
    // The cost prompt beside a box.
    PegPrompt* CostPrompt(uint16_t boxId) const;

protected:
    // Takes the words flag and shows the header for it.
    void loadUnits();
    // A cost as shown: words, or bytes under PROFINET.
    int32_t shownCost(int32_t words) const { return mWords ? words : 2 * words; }
    void setCost(PegPrompt* prompt, int32_t words);
    void addField(const CustomMapField& field);
    // Ticks or clears each box from its setting; true when one was stored.
    void loadFields(const CustomMapField* fields, int32_t count);
    bool saveFields(const CustomMapField* fields, int32_t count);
    int32_t tickedWords(const CustomMapField* fields, int32_t count) const;
    // Lays the title (when given), header and boxes out from the first row.
    int32_t layoutRows(const PegRect& rect, PegPrompt* title, int32_t firstBoxRow);
    void notify(uint16_t code, int32_t value);

    uint16_t mWindowId;
    IndustrialEthernetCustomMapScrn* mEditor;
    bool mWords = true;
    int32_t mReservedToolCount = 0;
    PegPrompt* mTitle = nullptr;
    PegPrompt* mHeader = nullptr;
    std::vector<PegCheckBox*> mBoxes;
    std::vector<PegPrompt*> mCosts;
    std::vector<const CustomMapField*> mFields;

private:
    void onTicked(PegCheckBox* box);
};

// The list of one sensor kind.
class IndustrialEthernetCustomMapKindCheckListInternal
    : public IndustrialEthernetMapBaseCheckListInternal {
public:
    IndustrialEthernetCustomMapKindCheckListInternal(const PegRect& rect, const CustomMapKind& kind,
                                                     IndustrialEthernetCustomMapScrn* editor);

    void BuildChildren() override;
    void LoadSettings() override;
    bool SaveSettings() override;
    void Relayout(const PegRect& rect) override;
    int32_t GetWordsPerTool() const override;

    const CustomMapKind& Kind() const { return mKind; }

private:
    const CustomMapKind& mKind;
};

class IndustrialEthernetCustomMapAreaCheckListInternal
    : public IndustrialEthernetCustomMapKindCheckListInternal {
public:
    IndustrialEthernetCustomMapAreaCheckListInternal(const PegRect& rect,
                                                     IndustrialEthernetCustomMapScrn* editor)
        : IndustrialEthernetCustomMapKindCheckListInternal(rect, CustomMapKindAt(0), editor) {}
};

class IndustrialEthernetCustomMapBlemishCheckListInternal
    : public IndustrialEthernetCustomMapKindCheckListInternal {
public:
    IndustrialEthernetCustomMapBlemishCheckListInternal(const PegRect& rect,
                                                        IndustrialEthernetCustomMapScrn* editor)
        : IndustrialEthernetCustomMapKindCheckListInternal(rect, CustomMapKindAt(1), editor) {}
};

class IndustrialEthernetCustomMapMatchCheckListInternal
    : public IndustrialEthernetCustomMapKindCheckListInternal {
public:
    IndustrialEthernetCustomMapMatchCheckListInternal(const PegRect& rect,
                                                      IndustrialEthernetCustomMapScrn* editor)
        : IndustrialEthernetCustomMapKindCheckListInternal(rect, CustomMapKindAt(2), editor) {}
};

class IndustrialEthernetCustomMapSortCheckListInternal
    : public IndustrialEthernetCustomMapKindCheckListInternal {
public:
    IndustrialEthernetCustomMapSortCheckListInternal(const PegRect& rect,
                                                     IndustrialEthernetCustomMapScrn* editor)
        : IndustrialEthernetCustomMapKindCheckListInternal(rect, CustomMapKindAt(3), editor) {}
};

// The general list: Sensor Name, Sensor Type ID and, in the
// general-inspection line, a row per kind that opens the kind's page.
class IndustrialEthernetMapCheckListInternal : public IndustrialEthernetMapBaseCheckListInternal {
public:
    IndustrialEthernetMapCheckListInternal(const PegRect& rect,
                                           IndustrialEthernetCustomMapScrn* editor);
    ~IndustrialEthernetMapCheckListInternal() override;

    int Message(const PegMessage& message) override;
    void BuildChildren() override;
    void LoadSettings() override;
    bool SaveSettings() override;
    void Relayout(const PegRect& rect) override;
    int32_t GetWordsPerTool() const override;

    PegPrompt* KindRowPrompt(int32_t kind) const { return mKindPrompts[kind]; }
    PegPrompt* KindRowCost(int32_t kind) const { return mKindCosts[kind]; }
    DualTextButton* KindRowButton(int32_t kind) const { return mKindButtons[kind]; }

private:
    void updateKindRow(uint16_t bodyId, int32_t count, int32_t words);
    void addRows();

    PegPrompt* mSensors = nullptr;
    PegPrompt* mSensorsHeader = nullptr;
    PegPrompt* mKindPrompts[kCustomMapKinds] = {};
    DualTextButton* mKindButtons[kCustomMapKinds] = {};
    PegPrompt* mKindCosts[kCustomMapKinds] = {};
};

// The scrolling window of one body.
class IndustrialEthernetCustomMapBaseCheckListWnd : public PegWindow {
public:
    IndustrialEthernetCustomMapBaseCheckListWnd(const PegRect& rect, uint16_t id,
                                                IndustrialEthernetMapBaseCheckListInternal* body);

    int Message(const PegMessage& message) override;
    // Lays the body out for the rectangle, then takes it.
    void Relayout(const PegRect& rect);

    IndustrialEthernetMapBaseCheckListInternal* Body() const { return mBody; }

private:
    IndustrialEthernetMapBaseCheckListInternal* mBody;
};

class IndustrialEthernetCustomMapCheckListWnd : public IndustrialEthernetCustomMapBaseCheckListWnd {
public:
    IndustrialEthernetCustomMapCheckListWnd(const PegRect& rect,
                                            IndustrialEthernetCustomMapScrn* editor);
};

class IndustrialEthernetCustomMapAreaCheckListWnd
    : public IndustrialEthernetCustomMapBaseCheckListWnd {
public:
    IndustrialEthernetCustomMapAreaCheckListWnd(const PegRect& rect,
                                                IndustrialEthernetCustomMapScrn* editor);
};

class IndustrialEthernetCustomMapBlemishCheckListWnd
    : public IndustrialEthernetCustomMapBaseCheckListWnd {
public:
    IndustrialEthernetCustomMapBlemishCheckListWnd(const PegRect& rect,
                                                   IndustrialEthernetCustomMapScrn* editor);
};

class IndustrialEthernetCustomMapMatchCheckListWnd
    : public IndustrialEthernetCustomMapBaseCheckListWnd {
public:
    IndustrialEthernetCustomMapMatchCheckListWnd(const PegRect& rect,
                                                 IndustrialEthernetCustomMapScrn* editor);
};

class IndustrialEthernetCustomMapSortCheckListWnd
    : public IndustrialEthernetCustomMapBaseCheckListWnd {
public:
    IndustrialEthernetCustomMapSortCheckListWnd(const PegRect& rect,
                                                IndustrialEthernetCustomMapScrn* editor);
};
