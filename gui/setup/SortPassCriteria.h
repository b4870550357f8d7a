#pragma once

// The screen that chooses when the Sort inspection passes: when any, all,
// only one, or one specific stored pattern is found.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegComboBox;
class PegPrompt;
class PegTextBox;

// Control ids of the screen.
constexpr uint16_t kCriteriaTitleId = 2001;
constexpr uint16_t kCriteriaHomeId = 2002;
constexpr uint16_t kCriteriaHelpId = 2003;
constexpr uint16_t kCriteriaBackId = 2004;
constexpr uint16_t kCriteriaListId = 2005;
constexpr uint16_t kCriteriaPatternListId = 2006;
constexpr uint16_t kCriteriaLabelId = 2008;
// The list positions of the criteria.
constexpr int32_t kCriterionAny = 0;
constexpr int32_t kCriterionAll = 1;
constexpr int32_t kCriterionSingle = 2;
constexpr int32_t kCriterionSpecific = 3;

class SortPassCriteria : public PegWindow {
public:
    SortPassCriteria();
    ~SortPassCriteria() override;

    int Message(const PegMessage& message) override;

    // Shows the current Sort tool's criterion and its stored patterns.
    void LoadSettings();
    void Relayout(const PegRect& rect);
    // Lists the trained patterns, choosing the one of the location.
    void FillPatterns(int32_t location);
    // Shows a criterion, or stores it; a specific pattern is refused while
    // none is stored.
    void SelectCriterion(int32_t position, bool store);

    int32_t Position() const { return position; }
    int32_t PatternCount() const { return patternCount; }
    PegComboBox* Criteria() const { return mCriteria; }
    PegComboBox* Patterns() const { return mPatterns; }
    PegTextBox* Description() const { return mDescription; }

private:
    void leave(bool back);
    void showCriterion(int32_t position);
    void placePatternList();

    int32_t position = kCriterionAny;
    int32_t patternCount = 0;
    bool criteriaChanged = false;
    bool patternChanged = false;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mLabel;
    PegComboBox* mCriteria;
    PegTextBox* mDescription;
    PegPrompt* mPatternLabel;
    PegComboBox* mPatterns;
};
