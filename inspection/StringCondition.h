#pragma once

#include "inspection/TestCondition.h"

namespace Insp {

struct DecodedCode;

// Passes when a decoded code of a Barcode tool equals the target text;
// positions whose mask bit is set (with the mask enabled) match anything.
class StringCondition : public TestCondition {
public:
    static constexpr int32_t kMaxTargetLength = 7168;
    static constexpr int32_t kMaskBytes = kMaxTargetLength / 8;

    int32_t getConditionType() const override { return kStringCondition; }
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
    // 8-bit target (the low byte of each unit of a text).
    int32_t setTargetData(const char16_t* text, const uint8_t* bytes, int32_t length);
    // UTF-16 target (each byte of `bytes` widened).
    int32_t setTargetDataUnicode(const char16_t* text, const uint8_t* bytes, int32_t length);
    void setMaskEnabled(bool on) { myParamMaskEnabled = on ? 1 : 0; }
    void clearMask();
    // Positions outside the target's capacity are ignored.
    void setMaskBit(int32_t position);
    bool isMaskBitSet(int32_t position) const;
    // Target character `position`, 8-bit or UTF-16 by the Unicode flag.
    char16_t targetUnit(int32_t position) const;
    // The target's bytes: its length, twice that for UTF-16 data.
    int32_t targetBytes() const;

    int32_t myParamArrayIndex = -1;
    int32_t myParamTargetDataLength = 0;
    uint8_t myParamMaskEnabled = 0;
    uint8_t myParamUnicodeEnable = 0;
    // kMaxTargetLength UTF-16 units or as many bytes, by the Unicode flag.
    uint8_t myParamTargetData[kMaxTargetLength * 2] = {};
    uint8_t myParamMask[kMaskBytes] = {};
    int32_t myResultMatchedPart = 0;
    int32_t myResultMatchedLength = 0;

private:
    struct Part {
        int32_t start;
        int32_t length;
    };

    int32_t storeTarget(const char16_t* text, const uint8_t* bytes, int32_t length, bool unicode);
    bool matches(const DecodedCode& code, Part part, bool wide) const;
    void splitPharmacode(const DecodedCode& code);
    void replaceCodeData(const DecodedCode& code, Part part);
    void printTargetAndMask(const char* disabledMask) const;
};

} // namespace Insp
