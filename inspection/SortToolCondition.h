#pragma once

#include "inspection/TestCondition.h"

namespace Insp {

// How the found pattern slots of a Sort tool combine.
constexpr int32_t kSortAnd = 0;
constexpr int32_t kSortOr = 1;
constexpr int32_t kSortXor = 2;
constexpr int32_t kSortSpecific = 3;

// Tests which of a Sort tool's defined pattern slots were found.
class SortToolCondition : public TestCondition {
public:
    static constexpr int32_t kSlotCount = 10;

    int32_t getConditionType() const override { return kSortToolCondition; }
    bool validate() const override;
    void setDefaultParameters() override;
    void clearResult() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const TestCondition& other, bool compareParameters,
                              bool compareResults) const override;
    int32_t copyParameters(const TestCondition& source, const TestTool& testTool,
                           Inspection& target) override;
    int32_t copyResults(const TestCondition& source) override;
    void evaluate() override;
    bool loadParameters(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                        int32_t toolNumber, TestTool& testTool) override;

    // Values above 3 are ignored.
    void setMode(int32_t mode);
    void setSpecificPatternID(int32_t slot) { myParamSpecificPatternID = slot; }

    int32_t myParamMode = kSortAnd;
    int32_t myParamSpecificPatternID = -1;
    int32_t myResultNumPatternsDefined = 0;
    int32_t myResultNumPatternsFound = 0;

private:
    void decide(bool specificFound);
    // Pass on exactly one found slot; more than one fails with 1001.
    void decideSingle(bool passes);
};

} // namespace Insp
