/*
 * Judges the outcome of a sort tool by how many of its stored patterns were found in the image.
 * evaluate() asks the source tool about each slot, stores the number of slots holding a pattern
 * and the number with at least one match, then hands over to decide(), which turns the two counts
 * into pass, fail or error according to the mode. Those counts are the results that are printed,
 * copied and compared, while mode and pattern number are the parameters.
 */
#include "inspection/SortToolCondition.h"

#include "inspection/Tool.h"

#include <cstdio>

namespace Insp {

bool SortToolCondition::validate() const {
    const bool modeOk = myParamMode >= kSortAnd && myParamMode <= kSortSpecific;
    // The pattern number matters only in the specific mode, so the default of -1 is valid in the
    // other modes.
    const bool slotOk = myParamMode != kSortSpecific ||
                        (myParamSpecificPatternID >= 1 && myParamSpecificPatternID <= kSlotCount);
    return modeOk && slotOk && hasSourceTool();
}

void SortToolCondition::setDefaultParameters() {
    TestCondition::setDefaultParameters();
    myParamMode = kSortAnd;
    myParamSpecificPatternID = -1;
}

void SortToolCondition::clearResult() {
    TestCondition::clearResult();
    myResultNumPatternsDefined = 0;
    myResultNumPatternsFound = 0;
}

void SortToolCondition::setMode(int32_t mode) {
    // An out-of-range mode is ignored and the previous one stays in force.
    if (mode >= 0 && mode <= kSortSpecific)
        myParamMode = mode;
}

void SortToolCondition::printParameters() const {
    printSourceName();
    std::printf(": sort tool condition: ");
    switch (myParamMode) {
    case kSortAnd:
        std::printf("AND\n");
        break;
    case kSortOr:
        std::printf("OR\n");
        break;
    case kSortXor:
        std::printf("XOR\n");
        break;
    case kSortSpecific:
        std::printf("SPECIFIC (%d)\n", myParamSpecificPatternID);
        break;
    default:
        std::printf("UNKNOWN\n");
    }
}

void SortToolCondition::printResults() const {
    printResultPrefix();
    printSourceName();
    std::printf(": found %d patterns of %d\n", myResultNumPatternsFound,
                myResultNumPatternsDefined);
}

bool SortToolCondition::isEqualForRegression(const TestCondition& other, bool compareParameters,
                                             bool compareResults) const {
    if (!TestCondition::isEqualForRegression(other, compareParameters, compareResults))
        return false;
    // The type must match before the cast below, which would otherwise read another class's
    // fields.
    if (other.getConditionType() != getConditionType())
        return false;
    const auto& o = static_cast<const SortToolCondition&>(other);
    struct Check {
        bool enabled;
        bool mismatch;
        const char* message;
    };
    const Check checks[] = {
        {compareParameters, myParamMode != o.myParamMode,
         "SORT TOOL CONDITION COMPARISON: myParamMode not equal\n"},
        {compareParameters, myParamSpecificPatternID != o.myParamSpecificPatternID,
         "SORT TOOL CONDITION COMPARISON: myParamSpecificPatternID not equal\n"},
        {compareResults, myResultNumPatternsDefined != o.myResultNumPatternsDefined,
         "SORT TOOL CONDITION COMPARISON: myResultNumPatternsDefined not equal\n"},
        {compareResults, myResultNumPatternsFound != o.myResultNumPatternsFound,
         "SORT TOOL CONDITION COMPARISON: myResultNumPatternsFound not equal\n"},
    };
    // Checks run in table order and stop at the first enabled mismatch, so one message at most is
    // printed from here.
    for (const Check& c : checks)
        if (c.enabled && c.mismatch) {
            std::printf("%s", c.message);
            return false;
        }
    return true;
}

int32_t SortToolCondition::copyParameters(const TestCondition& source, const TestTool& testTool,
                                          Inspection& target) {
    const int32_t status = TestCondition::copyParameters(source, testTool, target);
    // When the base copy fails, its status is passed on and the mode and pattern number here stay
    // unchanged.
    if (status != 0)
        return status;
    const auto& s = static_cast<const SortToolCondition&>(source);
    myParamMode = s.myParamMode;
    myParamSpecificPatternID = s.myParamSpecificPatternID;
    return 0;
}

int32_t SortToolCondition::copyResults(const TestCondition& source) {
    const int32_t status = TestCondition::copyResults(source);
    if (status != 0)
        return status;
    const auto& s = static_cast<const SortToolCondition&>(source);
    myResultNumPatternsDefined = s.myResultNumPatternsDefined;
    myResultNumPatternsFound = s.myResultNumPatternsFound;
    return 0;
}

void SortToolCondition::evaluate() {
    // Leaving here keeps both counts from before.
    if (!sourceReady() || sourceIsNot(kSortTool))
        return;
    int32_t defined = 0;
    int32_t found = 0;
    bool specificFound = false;
    // Starts at 1 because slot 0 is the working slot, not a stored pattern.
    for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
        if (!myParamSourceTool->hasPatternInSlot(slot))
            continue;
        ++defined;
        // Several matches in one slot still count as one pattern found. With patterns in slots 1,
        // 2 and 5 and matches in 2 and 5, defined is 3 and found is 2: OR passes, AND fails as too
        // low and XOR fails as too high.
        if (myParamSourceTool->getSlotMatchCount(slot) > 0) {
            ++found;
            specificFound = specificFound || slot == myParamSpecificPatternID;
        }
    }
    myResultNumPatternsDefined = defined;
    myResultNumPatternsFound = found;
    // Without this exit, AND would pass an empty tool, since 0 found equals 0 defined.
    if (defined == 0) {
        setOutcome(kOutcomeError, kReasonNoSourceResult);
        return;
    }
    decide(specificFound);
}

void SortToolCondition::decideSingle(bool passes) {
    // The count is judged before the passes flag, so the specific pattern found along with another
    // fails as too high. The not-specific reason is reached only when exactly one pattern was
    // found and it is the wrong one.
    if (myResultNumPatternsFound == 0)
        setOutcome(kOutcomeFail, kReasonTooLow);
    else if (myResultNumPatternsFound > 1)
        setOutcome(kOutcomeFail, kReasonTooHigh);
    else if (passes)
        setOutcome(kOutcomePass, kReasonNone);
    else
        setOutcome(kOutcomeFail, kReasonNotSpecific);
}

// Reads the stored counts, so evaluate() must set them first.
void SortToolCondition::decide(bool specificFound) {
    switch (myParamMode) {
    case kSortAnd:
        if (myResultNumPatternsFound == myResultNumPatternsDefined)
            setOutcome(kOutcomePass, kReasonNone);
        else
            setOutcome(kOutcomeFail, kReasonTooLow);
        return;
    case kSortOr:
        if (myResultNumPatternsFound > 0)
            setOutcome(kOutcomePass, kReasonNone);
        else
            setOutcome(kOutcomeFail, kReasonTooLow);
        return;
    case kSortXor:
        decideSingle(true);
        return;
    case kSortSpecific:
        decideSingle(specificFound);
        return;
    default:
        setOutcome(kOutcomeError, kReasonUnknownMode);
    }
}

} // namespace Insp
