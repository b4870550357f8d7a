#pragma once

#include "vision/base/Heapable.h"

#include <cstdint>

class Inspection;
class TiXmlElement;

namespace Insp {

class Tool;
class TestTool;

// Condition kinds; stored in inspection documents.
constexpr int32_t kIntegerRangeCondition = 1;
constexpr int32_t kStringCondition = 2;
constexpr int32_t kSortToolCondition = 3;

// Outcomes of a condition and of the Test tool.
constexpr int32_t kOutcomePass = 0;
constexpr int32_t kOutcomeFail = 1;
constexpr int32_t kOutcomeSourceNotOk = 2;
constexpr int32_t kOutcomeError = 3;

// Reasons of a condition's outcome.
constexpr int32_t kReasonNone = 0;
constexpr int32_t kReasonTooLow = 1000;  // or too few found
constexpr int32_t kReasonTooHigh = 1001; // or more than one found
constexpr int32_t kReasonNotSpecific = 1002;
constexpr int32_t kReasonStringsDiffer = 1010;
constexpr int32_t kReasonNotExecuted = 2000;
constexpr int32_t kReasonSourceNotOk = 2001;
constexpr int32_t kReasonIndexOutOfBounds = 2002;
constexpr int32_t kReasonNoSource = 3000;
constexpr int32_t kReasonNoSourceResult = 3001;
constexpr int32_t kReasonWrongSourceKind = 3002;
constexpr int32_t kReasonUnknownMode = 3003;

// Codes of copying conditions.
constexpr int32_t kConditionNotCreated = 20006;
constexpr int32_t kConditionNotCopied = 20007;

// Null for a reason without a text.
const char* reasonText(int32_t reason);

// One test of a source tool's result, held in the Test tool's list and
// created on the inspection's heap.
class TestCondition : public VC::Heapable {
public:
    TestCondition() = default;
    virtual ~TestCondition() = default;
    TestCondition(const TestCondition&) = delete;
    TestCondition& operator=(const TestCondition&) = delete;

    virtual int32_t getConditionType() const = 0;
    virtual bool validate() const = 0;
    // Kinds reset their own parameters after the base's.
    virtual void setDefaultParameters();
    virtual void clearResult();
    virtual void printParameters() const = 0;
    virtual void printResults() const = 0;
    virtual bool isEqualForRegression(const TestCondition& other, bool compareParameters,
                                      bool compareResults) const;
    // The enabled flag and the source tool of the same name in `target`;
    // kinds copy their own parameters after the base's.
    virtual int32_t copyParameters(const TestCondition& source, const TestTool& testTool,
                                   Inspection& target);
    virtual int32_t copyResults(const TestCondition& source);
    virtual void evaluate() = 0;
    // The document form read by the Test tool: the enabled flag, the source
    // tool (which stands before the Test tool) and the results; kinds read
    // their own keys after the base's.
    virtual bool loadParameters(const TiXmlElement* node, const uint8_t* binary,
                                uint32_t binaryLength, int32_t toolNumber, TestTool& testTool);

    bool hasSourceTool() const { return myParamSourceTool != nullptr; }
    void setSourceTool(Tool* tool) { myParamSourceTool = tool; }
    void setEnabled(bool on) { enabled = on ? 1 : 0; }

    TestCondition* previous = nullptr;
    TestCondition* next = nullptr;
    uint8_t enabled = 1;
    Tool* myParamSourceTool = nullptr;
    int32_t myResultOutcome = kOutcomeFail;
    int32_t myResultOutcomeReason = kReasonNotExecuted;

protected:
    void setOutcome(int32_t outcome, int32_t reason);
    // Sets outcome 3 without a source and 2 when the source did not run OK;
    // true when the source's results may be read.
    bool sourceReady();
    // True, with outcome 3, when the source is not of `type`.
    bool sourceIsNot(int32_t type);
    void printSourceName() const;
    void printResultPrefix() const;
};

} // namespace Insp
