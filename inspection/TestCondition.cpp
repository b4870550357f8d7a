/*
 * Holds what the kinds of test condition share: the enabled flag, the source tool, and an outcome
 * paired with a reason. An evaluation can call sourceReady and then sourceIsNot, which record the
 * outcome themselves when the source cannot be used, and otherwise store its own through
 * setOutcome. Copying and comparing go by the source tool's name, so they work between inspections
 * that hold separate tool objects. The print helpers turn the stored outcome and reason into the
 * start of a result line.
 */
#include "inspection/TestCondition.h"

#include "inspection/CodeText.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "vision/base/WideString.h"

#include <cstdio>

namespace Insp {

namespace {

// Reasons 1002, 3002 and 3003 have no entry here, so printResultPrefix shows them by number as
// unknown reasons.
constexpr CodeText kReasonTexts[] = {
    {kReasonNone, "No failure reason given"},
    {kReasonTooLow, "Value too low"},
    {kReasonTooHigh, "Value too high"},
    {kReasonStringsDiffer, "Strings not equal"},
    {kReasonNotExecuted, "Not executed yet"},
    {kReasonSourceNotOk, "Source tool not OK"},
    {kReasonIndexOutOfBounds, "Array index out bounds"},
    {kReasonNoSource, "Source tool not valid"},
    {kReasonNoSourceResult, "unable to fetch source result"},
};

bool sourcesDiffer(const Tool* a, const Tool* b) {
    if ((a == nullptr) != (b == nullptr))
        return printDifference(true, "TEST CONDITION COMPARISON: one condition has a NULL "
                                     "myParamSourceTool tool but the other doesn't\n");
    // At this point both pointers are null or both are set, so checking a is enough before reading
    // b. Two missing sources count as equal.
    return a != nullptr &&
           printDifference(wideStrCmp(a->name, b->name) != 0,
                           "TEST CONDITION COMPARISON: conditions have myParamSourceTool "
                           "tools with different names\n");
}

} // namespace

const char* reasonText(int32_t reason) {
    return textOfCode(kReasonTexts, reason, nullptr);
}

void TestCondition::setDefaultParameters() {
    enabled = 1;
    myParamSourceTool = nullptr;
}

void TestCondition::clearResult() {
    setOutcome(kOutcomeFail, kReasonNotExecuted);
}

bool TestCondition::isEqualForRegression(const TestCondition& other, bool compareParameters,
                                         bool compareResults) const {
    // The enabled flag is compared even when both parameters and results are left out of the
    // comparison.
    if (printDifference(
            enabled != other.enabled,
            "TEST CONDITION COMPARISON: one condition is enabled and the other isn't\n"))
        return false;
    if (compareParameters && sourcesDiffer(myParamSourceTool, other.myParamSourceTool))
        return false;
    if (compareResults &&
        (printDifference(myResultOutcome != other.myResultOutcome,
                         "TEST CONDITION COMPARISON: myResultOutcome not equal\n") ||
         printDifference(myResultOutcomeReason != other.myResultOutcomeReason,
                         "TEST CONDITION COMPARISON: myResultOutcomeReason not equal\n")))
        return false;
    return true;
}

int32_t TestCondition::copyParameters(const TestCondition& source, const TestTool& testTool,
                                      Inspection& target) {
    if (source.getConditionType() != getConditionType())
        return kConditionNotCopied;
    enabled = source.enabled;
    // The source's pointer belongs to another inspection's tool, so the tool is looked up again by
    // name in the target. If there is none, the result is kConditionNotCopied, with the flag and
    // the pointer already overwritten.
    myParamSourceTool = source.myParamSourceTool != nullptr
                            ? target.findToolByName(source.myParamSourceTool->name)
                            : nullptr;
    return myParamSourceTool != nullptr ? 0 : kConditionNotCopied;
}

int32_t TestCondition::copyResults(const TestCondition& source) {
    if (source.getConditionType() != getConditionType())
        return kConditionNotCopied;
    myResultOutcome = source.myResultOutcome;
    myResultOutcomeReason = source.myResultOutcomeReason;
    return 0;
}

void TestCondition::setOutcome(int32_t outcome, int32_t reason) {
    myResultOutcome = outcome;
    myResultOutcomeReason = reason;
}

// The null test has to come first, since the status is read through the pointer.
bool TestCondition::sourceReady() {
    if (myParamSourceTool == nullptr) {
        setOutcome(kOutcomeError, kReasonNoSource);
        return false;
    }
    if (myParamSourceTool->myResultStatus != kToolOk) {
        setOutcome(kOutcomeSourceNotOk, kReasonSourceNotOk);
        return false;
    }
    return true;
}

// Reads the source tool without a null test, so sourceReady must have returned true before this is
// called.
bool TestCondition::sourceIsNot(int32_t type) {
    if (myParamSourceTool->getToolType() == type)
        return false;
    setOutcome(kOutcomeError, kReasonWrongSourceKind);
    return true;
}

void TestCondition::printSourceName() const {
    if (myParamSourceTool != nullptr)
        printWideStr(myParamSourceTool->name);
    else
        std::printf("<ERROR: null source tool>");
}

void TestCondition::printResultPrefix() const {
    if (myResultOutcome == kOutcomePass) {
        std::printf("[PASS] ");
        return;
    }
    // Outcomes 2 and 3 both print as ERROR; the reason text tells them apart.
    std::printf(myResultOutcome == kOutcomeFail ? "[FAIL " : "[ERROR ");
    const char* text = reasonText(myResultOutcomeReason);
    if (text != nullptr)
        std::printf("%s", text);
    else
        std::printf(" (Unknown failure reason, %d)", myResultOutcomeReason);
    std::printf("] ");
}

} // namespace Insp
