#pragma once

#include "inspection/TestCondition.h"

namespace Insp {

// Limits at or beyond these stand for no limit.
constexpr int32_t kNoMinimum = -2000000000;
constexpr int32_t kNoMaximum = 2000000000;

// Passes when a count of the source tool lies within [MinValue, MaxValue]:
// blobs, matches, blemish pixels, decoded codes, or the matches of Sort
// pattern slot ArrayIndex.
class IntegerRangeCondition : public TestCondition {
public:
    int32_t getConditionType() const override { return kIntegerRangeCondition; }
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

    void setArrayIndex(int32_t index) { myParamArrayIndex = index; }
    void setMinValue(int32_t value);
    void setMaxValue(int32_t value);

    int32_t myParamArrayIndex = -1;
    int32_t myParamMinValue = -1;
    int32_t myParamMaxValue = -1;
    int32_t myResultTestedValue = -1;

private:
    bool readTestedValue(int32_t& value);
    void printRange() const;
};

} // namespace Insp
