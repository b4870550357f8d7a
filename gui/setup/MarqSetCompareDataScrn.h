#pragma once

// The compare data screen of the Barcode tool: shows the stored compare
// data in the shared editor and offers the keyboard editor, the mask
// editor and taking the data of the last code read. The shared editor
// belongs to one screen at a time; this screen stores its own change
// before it hands the editor over and takes it back on "done".

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvEditBox;
class DualTextButton;
class EditorScrn;
class MarqMaskEdit;
class PegPrompt;

constexpr uint16_t kCompareScreenEditorId = 2005;
constexpr uint16_t kCompareEditId = 2008;
constexpr uint16_t kCompareMaskId = 2009;
constexpr uint16_t kCompareLastReadId = 2010;
constexpr uint16_t kCompareYesId = 2011;
constexpr uint16_t kCompareNoId = 2012;
constexpr uint16_t kCompareQuestionId = 2013;
constexpr uint16_t kCompareKeyboardId = 2014;
constexpr uint16_t kCompareMaskEditorId = 2015;
constexpr uint16_t kNoBarcodeDataSid = 1238;
constexpr uint16_t kSetThisDataSid = 1473;

class MarqSetCompareDataScrn : public PegWindow {
public:
    MarqSetCompareDataScrn();
    ~MarqSetCompareDataScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // The home screen's shared editor and the two editors it is handed to.
    void SetSharedParts(AdvEditBox* editor, EditorScrn* keyboard, MarqMaskEdit* mask);
    void PlaceEditor();
    void DetachEditor();
    void StoreIfEdited();
    void Reload();
    void SetConfirmMode(bool on);
    void UpdateTexts();

    bool ConfirmMode() const { return mConfirm; }
    PegPrompt* Question() const { return mQuestion; }
    DualTextButton* YesButton() const { return mYes; }
    DualTextButton* NoButton() const { return mNo; }
    PegPrompt* PositionPrompt() const { return mPosition; }
    PegPrompt* LengthPrompt() const { return mLength; }

private:
    void takeLastReadData();
    void refuseLastRead();
    void handOver(PegWindow* editor);
    PegRect editRect() const;

    bool mEdited = false;
    bool mConfirm = false;
    AdvEditBox* mEditor = nullptr;
    EditorScrn* mKeyboard = nullptr;
    MarqMaskEdit* mMaskEditor = nullptr;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mPosition;
    PegPrompt* mLength;
    DualTextButton* mEdit;
    DualTextButton* mMask;
    DualTextButton* mLastRead;
    PegPrompt* mQuestion;
    DualTextButton* mYes;
    DualTextButton* mNo;
};
