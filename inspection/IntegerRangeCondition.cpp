/*
 * Judges one integer taken from a source tool against a minimum and a maximum. evaluate() leads:
 * once sourceReady() agrees, readTestedValue() fetches the number that suits the kind of source,
 * and the comparison sets the outcome and its reason. Without a number it returns early and makes
 * no comparison. The remaining methods reset, copy, compare and print the three parameters and the
 * tested value; those that reset, copy or compare run the base class's part first.
 */
#include "inspection/IntegerRangeCondition.h"

#include "inspection/Tool.h"

#include <cstdio>

namespace Insp {

namespace {
constexpr int32_t kFirstPatternSlot = 1;
constexpr int32_t kLastPatternSlot = 10;
} // namespace

// An index of -1 is valid, since only Sort sources use it. Its upper end is not checked here but
// in readTestedValue(), where the kind of source is known.
bool IntegerRangeCondition::validate() const {
    return myParamArrayIndex >= -1 && myParamMaxValue >= myParamMinValue && hasSourceTool();
}

// Limits of -1 are real limits and do not mean "no limit": until a range is set, even a count of 0
// is too high.
void IntegerRangeCondition::setDefaultParameters() {
    TestCondition::setDefaultParameters();
    myParamArrayIndex = -1;
    myParamMinValue = -1;
    myParamMaxValue = -1;
}

void IntegerRangeCondition::clearResult() {
    TestCondition::clearResult();
    myResultTestedValue = -1;
}

// Clamps to the "no limit" value: -2100000000 is stored as -2000000000. Neither setter compares
// the two limits, so they can be set in any order; validate() checks that they fit together.
void IntegerRangeCondition::setMinValue(int32_t value) {
    myParamMinValue = value < kNoMinimum + 1 ? kNoMinimum : value;
}

void IntegerRangeCondition::setMaxValue(int32_t value) {
    myParamMaxValue = value > kNoMaximum ? kNoMaximum : value;
}

void IntegerRangeCondition::printRange() const {
    std::printf("min=%d, max=%d, index=%d", myParamMinValue, myParamMaxValue, myParamArrayIndex);
}

void IntegerRangeCondition::printParameters() const {
    std::printf("Integer Range Condition - Source Tool: ");
    printSourceName();
    std::printf(", ");
    printRange();
    std::printf("\n");
}

void IntegerRangeCondition::printResults() const {
    printResultPrefix();
    printSourceName();
    std::printf(": ");
    printRange();
    std::printf(", value=%d\n", myResultTestedValue);
}

bool IntegerRangeCondition::isEqualForRegression(const TestCondition& other, bool compareParameters,
                                                 bool compareResults) const {
    if (!TestCondition::isEqualForRegression(other, compareParameters, compareResults))
        return false;
    // Must come before the cast below, which is valid only for the same type of condition.
    if (other.getConditionType() != getConditionType())
        return false;
    const auto& o = static_cast<const IntegerRangeCondition&>(other);
    struct Check {
        bool mismatch;
        const char* message;
    };
    const Check parameterChecks[] = {
        {myParamArrayIndex != o.myParamArrayIndex,
         "INTEGER RANGE CONDITION COMPARISON: myParamLevel not equal\n"},
        {myParamMinValue != o.myParamMinValue,
         "INTEGER RANGE CONDITION COMPARISON: myParamMinValue not equal\n"},
        {myParamMaxValue != o.myParamMaxValue,
         "INTEGER RANGE CONDITION COMPARISON: myParamMaxValue not equal\n"},
    };
    if (compareParameters)
        for (const Check& c : parameterChecks)
            if (c.mismatch) {
                std::printf("%s", c.message);
                return false;
            }
    if (compareResults && myResultTestedValue != o.myResultTestedValue) {
        std::printf("INTEGER RANGE CONDITION COMPARISON: myResultTestedValue not equal\n");
        return false;
    }
    return true;
}

// The source must itself be an integer range condition, as the cast relies on it. Nothing of this
// class is copied when the base class reports an error.
int32_t IntegerRangeCondition::copyParameters(const TestCondition& source, const TestTool& testTool,
                                              Inspection& target) {
    const int32_t status = TestCondition::copyParameters(source, testTool, target);
    if (status != 0)
        return status;
    const auto& s = static_cast<const IntegerRangeCondition&>(source);
    myParamArrayIndex = s.myParamArrayIndex;
    myParamMinValue = s.myParamMinValue;
    myParamMaxValue = s.myParamMaxValue;
    return 0;
}

int32_t IntegerRangeCondition::copyResults(const TestCondition& source) {
    const int32_t status = TestCondition::copyResults(source);
    if (status == 0)
        myResultTestedValue = static_cast<const IntegerRangeCondition&>(source).myResultTestedValue;
    return status;
}

// When it returns false it has already set the outcome, so evaluate() must not set another.
bool IntegerRangeCondition::readTestedValue(int32_t& value) {
    value = 0;
    switch (myParamSourceTool->getToolType()) {
    case kAreaTool:
    case kMatchTool:
    case kBlemishTool:
    case kBarcodeTool:
        value = myParamSourceTool->getTestedCount();
        return true;
    case kSortTool:
        // Slots count from 1 to 10, so the default index of -1 is refused for a Sort source, while
        // the other sources ignore it.
        if (myParamArrayIndex < kFirstPatternSlot || myParamArrayIndex > kLastPatternSlot) {
            setOutcome(kOutcomeSourceNotOk, kReasonIndexOutOfBounds);
            return false;
        }
        value = myParamSourceTool->getSlotMatchCount(myParamArrayIndex);
        return true;
    default:
        myResultTestedValue = 0;
        setOutcome(kOutcomeError, kReasonWrongSourceKind);
        return false;
    }
}

void IntegerRangeCondition::evaluate() {
    int32_t value = 0;
    if (!sourceReady() || !readTestedValue(value))
        return;
    myResultTestedValue = value;
    // With limits 2 and 5, a value of 1 is too low, 2 and 5 pass and 6 is too high. A limit at its
    // "no limit" value passes whatever the value is. The minimum is judged first, so a value
    // outside both limits is reported as too low.
    const bool aboveMinimum = myParamMinValue < kNoMinimum + 1 || value >= myParamMinValue;
    const bool belowMaximum = myParamMaxValue > kNoMaximum - 1 || value <= myParamMaxValue;
    if (!aboveMinimum)
        setOutcome(kOutcomeFail, kReasonTooLow);
    else if (!belowMaximum)
        setOutcome(kOutcomeFail, kReasonTooHigh);
    else
        setOutcome(kOutcomePass, kReasonNone);
}

} // namespace Insp
