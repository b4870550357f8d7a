/*
 * Reduces the outcomes of a doubly linked list of test conditions to one outcome and one status.
 * The outcome is the verdict, while the status tells whether a verdict could be reached, so a
 * plain fail still has the status kToolOk. Conditions enter and leave the list through the create
 * and delete methods, which keep both ends of the list in step and free what they remove. Saving
 * puts the conditions in list order, and loading appends them in the order of the document.
 */
#pragma once

#include "inspection/TestCondition.h"
#include "inspection/Tool.h"

namespace Insp {

// How the Test tool combines its evaluated conditions.
constexpr int32_t kOperationAnd = 0;
constexpr int32_t kOperationOr = 1;
// Passes when exactly one evaluated condition passes.
constexpr int32_t kOperationXor = 2;

// Test tool statuses.
constexpr int32_t kConditionNotInList = 20700;
constexpr int32_t kUnknownConditionType = 20701;
// Also returned when the tool has no heap to create on.
constexpr int32_t kConditionHeapFull = 20702;
// Set when at least one evaluated condition ended in an error, even if other sources were merely
// not OK.
constexpr int32_t kConditionError = 20703;
constexpr int32_t kUnknownOperation = 20704;
constexpr int32_t kConditionSourceNotOk = 10700;

// Decides whether the inspection passes from its ordered test conditions.
class TestTool : public Tool {
public:
    TestTool(const char16_t* toolName, BlockHeap* toolHeap);
    ~TestTool() override;

    int32_t getToolType() const override { return kTestTool; }
    int32_t validateParameters() override;
    void setDefaultParameters() override;
    void clearResults() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const Tool& other, bool compareParameters,
                              bool compareResults) const override;
    bool dependsOn(const Tool* tool) const override;
    // Conditions are evaluated without being given the images, so no pyramid levels are requested.
    void requestPyramidLevels(bool* levelFlags) const override {}
    int32_t copyParameters(const Tool& source, Inspection& target) override;
    int32_t copyResults(const Tool& source) override;
    int32_t run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) override;
    // The operation and the conditions; a string condition's target and mask
    // go to the binary block.
    bool saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                            uint32_t& binaryLength, uint32_t& componentCount,
                            int32_t toolNumber) const override;
    // The outcomes of the single conditions are not written here; they travel with the parameters.
    bool saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                         uint32_t& binaryLength, uint32_t& componentCount,
                         int32_t toolNumber) const override;
    bool loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                            uint32_t binaryLength, Inspection& inspection,
                            int32_t toolNumber) override;
    bool loadToolResults(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                         int32_t toolNumber) override;

    // After `position`, or at the head without one; the new condition goes
    // to `created` when given.
    int32_t createConditionAfter(TestCondition* position, int32_t type,
                                 TestCondition** created = nullptr);
    int32_t createConditionAtHead(int32_t type, TestCondition** created = nullptr);
    // Frees the condition, so the caller's pointer must not be used after kToolOk.
    int32_t deleteCondition(TestCondition* condition);
    bool containsCondition(const TestCondition* condition) const;
    TestCondition* getCondition(const Tool* source) const;
    TestCondition* findNextConditionBySource(const TestCondition* condition) const;
    TestCondition* getConditionOfType(int32_t n, int32_t type) const;
    int32_t setLogicalOperation(int32_t operation);

    // Writing this directly skips the range check of setLogicalOperation; validateParameters
    // catches a bad value later.
    int32_t myParamLogicalOperation = kOperationAnd;
    int32_t myResultOutcome = kOutcomeFail;
    // Owning list; both ends are null when it is empty.
    TestCondition* firstCondition = nullptr;
    TestCondition* lastCondition = nullptr;

private:
    TestCondition* makeCondition(int32_t type);
    void linkAfter(TestCondition* position, TestCondition* condition);
    void unlink(TestCondition* condition);
    void deleteAllConditions();
    // Expects the status to be set already, and overwrites it for an unknown operation.
    void combine(int32_t evaluated, int32_t passed);
    bool loadConditions(const TiXmlElement* conditions, const uint8_t* binary,
                        uint32_t binaryLength, int32_t toolNumber);
    void printConditions(bool results) const;
};

} // namespace Insp
