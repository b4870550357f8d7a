/*
 * Evaluates an ordered list of conditions on other tools' results and combines them with AND, OR
 * or XOR into one outcome. The tool owns its conditions: they are created on its heap, linked into
 * the list, and deleted with it or when defaults are restored. A run resets each condition,
 * evaluates the enabled ones and counts their outcomes; errors and unusable sources settle the
 * result before the logical operation is applied. Copying and comparing walk two lists in step, so
 * the position of a condition matters as much as its content.
 */
#include "inspection/TestTool.h"

#include "inspection/IntegerRangeCondition.h"
#include "inspection/ListLinks.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"

#include <cstdio>

namespace Insp {

TestTool::TestTool(const char16_t* toolName, BlockHeap* toolHeap) : Tool(toolName, toolHeap) {}

TestTool::~TestTool() {
    deleteAllConditions();
}

int32_t TestTool::validateParameters() {
    if (myParamLogicalOperation < kOperationAnd || myParamLogicalOperation > kOperationXor)
        return kToolInvalidParameters;
    // Disabled conditions are validated too, so one with bad parameters makes the whole tool
    // invalid.
    for (const TestCondition* c = firstCondition; c != nullptr; c = c->next)
        if (!c->validate())
            return kToolInvalidParameters;
    return kToolOk;
}

void TestTool::setDefaultParameters() {
    myParamLogicalOperation = kOperationAnd;
    // Pointers to conditions that callers still hold are dangling after this.
    deleteAllConditions();
}

void TestTool::clearResults() {
    Tool::clearResults();
    // The conditions keep their own results here; run resets those one by one.
    myResultOutcome = kOutcomeFail;
}

void TestTool::printConditions(bool results) const {
    if (firstCondition == nullptr) {
        std::printf("    conditions: <none>\n");
        return;
    }
    std::printf("    conditions:\n");
    for (const TestCondition* c = firstCondition; c != nullptr; c = c->next) {
        // No line break follows the marker, so the condition's own output continues on the same
        // line.
        std::printf("      %s", c->enabled ? "" : "[DISABLED] ");
        if (results)
            c->printResults();
        else
            c->printParameters();
    }
}

void TestTool::printParameters() const {
    static const char* const kOperationNames[] = {"AND", "OR", "XOR"};
    std::printf("    operation: ");
    // The field is public and can hold a value that setLogicalOperation would refuse, so the range
    // is tested before it indexes the names.
    if (myParamLogicalOperation >= kOperationAnd && myParamLogicalOperation <= kOperationXor)
        std::printf("%s\n", kOperationNames[myParamLogicalOperation]);
    else
        std::printf("<ERROR: unknown operation %d>\n", myParamLogicalOperation);
    printConditions(false);
}

void TestTool::printResults() const {
    printConditions(true);
}

bool TestTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                    bool compareResults) const {
    if (!Tool::isEqualForRegression(other, compareParameters, compareResults))
        return false;
    // The type must be known before the cast below.
    if (other.getToolType() != kTestTool)
        return false;
    const TestTool& o = static_cast<const TestTool&>(other);
    if (compareParameters && myParamLogicalOperation != o.myParamLogicalOperation) {
        std::printf("TEST TOOL COMPARISON: myParamLogicalOperation not equal\n");
        return false;
    }
    if (compareResults && myResultOutcome != o.myResultOutcome) {
        std::printf("TEST TOOL COMPARISON: myResultOutcome not equal\n");
        return false;
    }
    const TestCondition* a = firstCondition;
    const TestCondition* b = o.firstCondition;
    // Runs while either list has a condition left. If just one list has ended, a difference is set
    // and the method returns, so the step to the next pair is reached only with both pointers
    // valid.
    for (; a != nullptr || b != nullptr; a = a->next, b = b->next) {
        const char* difference = nullptr;
        if (b == nullptr)
            difference = "TEST TOOL COMPARISON: tool two has a NULL condition where tool one has "
                         "a valid one.\n";
        else if (a == nullptr)
            difference = "TEST TOOL COMPARISON: tool one has a NULL condition where tool two has "
                         "a valid one.\n";
        else if (a->getConditionType() != b->getConditionType())
            difference = "TEST TOOL COMPARISON: tools have different condition types in the same "
                         "place in the list\n";
        else if (!a->isEqualForRegression(*b, compareParameters, compareResults))
            difference = "TEST TOOL COMPARISON: conditions not equal\n";
        if (difference != nullptr) {
            std::printf("%s", difference);
            return false;
        }
    }
    return true;
}

bool TestTool::dependsOn(const Tool* tool) const {
    // The null test is needed because getCondition(nullptr) looks for a condition without a
    // source, which is no dependency.
    return tool != nullptr && getCondition(tool) != nullptr;
}

int32_t TestTool::copyParameters(const Tool& source, Inspection& target) {
    if (source.getToolType() != kTestTool)
        return kToolInvalidParameters;
    const TestTool& s = static_cast<const TestTool&>(source);
    myParamLogicalOperation = s.myParamLogicalOperation;
    TestCondition* own = firstCondition;
    // Conditions already in this tool are reused by position and must have the same type as their
    // counterpart; further ones are appended. With one condition here and three in the source, the
    // first is overwritten and two are created. A failure leaves the earlier copies in place.
    for (const TestCondition* c = s.firstCondition; c != nullptr; c = c->next) {
        if (own == nullptr &&
            createConditionAfter(lastCondition, c->getConditionType(), &own) != kToolOk)
            return kConditionNotCreated;
        if (own->copyParameters(*c, *this, target) != kToolOk)
            return kConditionNotCopied;
        own = own->next;
    }
    return kToolOk;
}

int32_t TestTool::copyResults(const Tool& source) {
    // The base results are copied before the type is checked, so they have changed even when this
    // returns kConditionNotCopied.
    Tool::copyResults(source);
    if (source.getToolType() != kTestTool)
        return kConditionNotCopied;
    const TestTool& s = static_cast<const TestTool&>(source);
    myResultOutcome = s.myResultOutcome;
    TestCondition* own = firstCondition;
    // Creates nothing: this list must already have a condition of the same type at each position
    // of the source's list, as copyParameters arranges.
    for (const TestCondition* c = s.firstCondition; c != nullptr; c = c->next, own = own->next)
        if (own == nullptr || own->copyResults(*c) != kToolOk)
            return kConditionNotCopied;
    return kToolOk;
}

int32_t TestTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    int32_t evaluated = 0;
    int32_t passed = 0;
    int32_t notOk = 0;
    int32_t errors = 0;
    for (TestCondition* c = firstCondition; c != nullptr; c = c->next) {
        // Reset comes before the enabled test so that a disabled condition reports "not executed"
        // rather than the outcome of an earlier run.
        c->clearResult();
        if (!c->enabled)
            continue;
        c->evaluate();
        ++evaluated;
        switch (c->myResultOutcome) {
        case kOutcomePass:
            ++passed;
            break;
        case kOutcomeFail:
            break;
        case kOutcomeSourceNotOk:
            ++notOk;
            break;
        default:
            ++errors;
        }
    }
    // Errors outrank sources that are not OK, and both outrank the logical operation. With OR, one
    // passing condition and one error still give kOutcomeError.
    if (errors > 0) {
        myResultOutcome = kOutcomeError;
        myResultStatus = kConditionError;
    } else if (notOk > 0) {
        myResultOutcome = kOutcomeSourceNotOk;
        myResultStatus = kConditionSourceNotOk;
    } else {
        // Must be set before combine, which replaces the status when the operation is unknown.
        myResultStatus = kToolOk;
        combine(evaluated, passed);
    }
    return myResultStatus;
}

void TestTool::combine(int32_t evaluated, int32_t passed) {
    // With no enabled condition there is nothing to fail, so the tool passes under AND, OR and XOR
    // alike.
    if (evaluated == 0) {
        myResultOutcome = kOutcomePass;
        return;
    }
    myResultOutcome = kOutcomeFail;
    switch (myParamLogicalOperation) {
    case kOperationAnd:
        if (passed == evaluated)
            myResultOutcome = kOutcomePass;
        break;
    case kOperationOr:
        if (passed > 0)
            myResultOutcome = kOutcomePass;
        break;
    case kOperationXor:
        // Exactly one condition must pass. This is not a parity test: with three evaluated and
        // three passed, the outcome is fail.
        if (passed == 1)
            myResultOutcome = kOutcomePass;
        break;
    default:
        myResultOutcome = kOutcomeError;
        myResultStatus = kUnknownOperation;
    }
}

TestCondition* TestTool::makeCondition(int32_t type) {
    switch (type) {
    case kIntegerRangeCondition:
        return new (heap) IntegerRangeCondition();
    case kStringCondition:
        return new (heap) StringCondition();
    case kSortToolCondition:
        return new (heap) SortToolCondition();
    default:
        return nullptr;
    }
}

int32_t TestTool::createConditionAfter(TestCondition* position, int32_t type,
                                       TestCondition** created) {
    // The checks run before anything is created, so a refused call leaves the list and the
    // caller's pointer unchanged. A null position means the head, which is why callers can pass
    // lastCondition for an empty list.
    if (position != nullptr && !containsCondition(position))
        return kConditionNotInList;
    // A new kind has to be added to this range and to makeCondition. A type accepted here without
    // a case there would be reported as a full heap.
    if (type < kIntegerRangeCondition || type > kSortToolCondition)
        return kUnknownConditionType;
    TestCondition* condition = heap != nullptr ? makeCondition(type) : nullptr;
    if (condition == nullptr)
        return kConditionHeapFull;
    linkAfter(position, condition);
    if (created != nullptr)
        *created = condition;
    return kToolOk;
}

int32_t TestTool::createConditionAtHead(int32_t type, TestCondition** created) {
    return createConditionAfter(nullptr, type, created);
}

int32_t TestTool::deleteCondition(TestCondition* condition) {
    // Membership is tested by address alone, so a pointer that is not in the list is refused
    // without being read.
    if (condition == nullptr || !containsCondition(condition))
        return kConditionNotInList;
    // The links are stored in the condition itself, so it is taken out of the list before it is
    // deleted.
    unlink(condition);
    delete condition;
    return kToolOk;
}

void TestTool::deleteAllConditions() {
    // Ends because each deletion moves lastCondition back, until unlinking the last one leaves it
    // null.
    while (lastCondition != nullptr)
        deleteCondition(lastCondition);
}

void TestTool::linkAfter(TestCondition* position, TestCondition* condition) {
    Insp::linkNodeAfter(firstCondition, lastCondition, position, condition);
}

void TestTool::unlink(TestCondition* condition) {
    Insp::unlinkNode(firstCondition, lastCondition, condition);
}

bool TestTool::containsCondition(const TestCondition* condition) const {
    for (const TestCondition* c = firstCondition; c != nullptr; c = c->next)
        if (c == condition)
            return true;
    return false;
}

// A null source finds the first condition that has none.
TestCondition* TestTool::getCondition(const Tool* source) const {
    // Disabled conditions are found as well.
    for (TestCondition* c = firstCondition; c != nullptr; c = c->next)
        if (c->myParamSourceTool == source)
            return c;
    return nullptr;
}

TestCondition* TestTool::findNextConditionBySource(const TestCondition* condition) const {
    if (condition == nullptr)
        return nullptr;
    // Starts behind the given condition. Beginning with getCondition and repeating this call
    // visits the conditions of one source in list order.
    for (TestCondition* c = condition->next; c != nullptr; c = c->next)
        if (c->myParamSourceTool == condition->myParamSourceTool)
            return c;
    return nullptr;
}

// The index n counts conditions of every type, and the one found there must then have the wanted
// type. In a list of an integer range and a string condition, n = 1 finds the string condition,
// while n = 0 with the string type gives null.
TestCondition* TestTool::getConditionOfType(int32_t n, int32_t type) const {
    TestCondition* c = firstCondition;
    for (int32_t i = 0; c != nullptr && i < n; ++i)
        c = c->next;
    return c != nullptr && n >= 0 && c->getConditionType() == type ? c : nullptr;
}

int32_t TestTool::setLogicalOperation(int32_t operation) {
    // A refused value leaves the current operation in place.
    if (operation < kOperationAnd || operation > kOperationXor)
        return kToolInvalidParameters;
    myParamLogicalOperation = operation;
    return kToolOk;
}

} // namespace Insp
