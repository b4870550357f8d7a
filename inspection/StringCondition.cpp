/*
 * Compares the decoded data of one code from a barcode tool with a stored target text, leaving out
 * the positions set in a mask. The target is kept as raw bytes, one or two per character, and is
 * read back through targetUnit, so the rest of the code counts in characters. evaluate checks the
 * source, the index and the data in that order before it compares. When the source splits
 * pharmacodes, either of two parts may match, and the source's own data is then replaced by the
 * chosen part, so an evaluation can change the source tool.
 */
#include "inspection/StringCondition.h"

#include "inspection/Tool.h"

#include <cstdio>
#include <cstring>

namespace Insp {

namespace {

constexpr int32_t kPharmacodePartLength = 8;

// The 16-bit units win when both forms are present. The position is not checked, so callers keep
// it below code.length.
char16_t codeUnit(const DecodedCode& code, int32_t position) {
    return code.units != nullptr ? code.units[position] : code.bytes[position];
}

// A part runs from `start` to a space, 8 characters or the end of the data.
int32_t partLength(const DecodedCode& code, int32_t start) {
    // For "1234 567", start 0 gives 4 and start 5 gives 3. Ten characters without a space give 8,
    // and a start at the end of the data gives 0.
    int32_t length = 0;
    while (start + length < code.length && length < kPharmacodePartLength &&
           codeUnit(code, start + length) != u' ')
        ++length;
    return length;
}

} // namespace

// An index of -1, the default, passes here, but evaluate reports it as out of bounds.
bool StringCondition::validate() const {
    return myParamArrayIndex >= -1 && myParamTargetDataLength <= kMaxTargetLength &&
           hasSourceTool();
}

void StringCondition::setDefaultParameters() {
    TestCondition::setDefaultParameters();
    myParamArrayIndex = -1;
    myParamTargetDataLength = 0;
    myParamMaskEnabled = 0;
    myParamUnicodeEnable = 0;
    std::memset(myParamTargetData, 0, sizeof myParamTargetData);
    clearMask();
}

void StringCondition::clearResult() {
    TestCondition::clearResult();
    myResultMatchedPart = 0;
    myResultMatchedLength = 0;
}

int32_t StringCondition::setTargetData(const char16_t* text, const uint8_t* bytes, int32_t length) {
    return storeTarget(text, bytes, length, false);
}

int32_t StringCondition::setTargetDataUnicode(const char16_t* text, const uint8_t* bytes,
                                              int32_t length) {
    return storeTarget(text, bytes, length, true);
}

// Two missing sources leave the condition unchanged, while a bad length empties the target by
// setting its length to 0. If both text and bytes are given, the text is used. Without unicode
// just the low byte is kept, so 0x0141 is stored as 0x41.
int32_t StringCondition::storeTarget(const char16_t* text, const uint8_t* bytes, int32_t length,
                                     bool unicode) {
    if (text == nullptr && bytes == nullptr)
        return kToolInvalidParameters;
    if (length < 0 || length > kMaxTargetLength) {
        myParamTargetDataLength = 0;
        return kToolInvalidParameters;
    }
    myParamUnicodeEnable = unicode ? 1 : 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = text != nullptr ? text[i] : bytes[i];
        // The buffer is an array of bytes with no promise of alignment for 16-bit access, so the
        // unit is copied bytewise. targetUnit reads it back in the same way and thus in the same
        // byte order.
        if (unicode)
            std::memcpy(myParamTargetData + 2 * i, &unit, 2);
        else
            myParamTargetData[i] = static_cast<uint8_t>(unit & 0xFF);
    }
    myParamTargetDataLength = length;
    return 0;
}

char16_t StringCondition::targetUnit(int32_t position) const {
    if (!myParamUnicodeEnable)
        return myParamTargetData[position];
    char16_t unit;
    std::memcpy(&unit, myParamTargetData + 2 * position, 2);
    return unit;
}

// The length counts characters, so 5 characters fill 10 bytes in unicode form and 5 otherwise.
// Block copies and comparisons of the target need this number, not the length.
int32_t StringCondition::targetBytes() const {
    return myParamTargetDataLength * (myParamUnicodeEnable ? 2 : 1);
}

void StringCondition::clearMask() {
    std::memset(myParamMask, 0, sizeof myParamMask);
}

// Each byte holds 8 positions, lowest bit first: position 10 is bit 2 of byte 1. A set bit means
// that matches skips the character there. Positions outside the target's range are ignored.
void StringCondition::setMaskBit(int32_t position) {
    if (position < 0 || position >= kMaxTargetLength)
        return;
    myParamMask[position / 8] |= static_cast<uint8_t>(1u << (position % 8));
}

bool StringCondition::isMaskBitSet(int32_t position) const {
    if (position < 0 || position >= kMaxTargetLength)
        return false;
    return (myParamMask[position / 8] >> (position % 8)) & 1u;
}

void StringCondition::printTargetAndMask(const char* disabledMask) const {
    std::printf("\n        index: %d\n        target: '", myParamArrayIndex);
    for (int32_t i = 0; i < myParamTargetDataLength; ++i)
        std::printf("%c", static_cast<char>(targetUnit(i) & 0xFF));
    std::printf("'\n");
    if (!myParamMaskEnabled) {
        std::printf("%s", disabledMask);
        return;
    }
    std::printf("         mask:  '");
    // Prints one sign per target character, so that a '-' stands in the place of each skipped
    // character.
    for (int32_t i = 0; i < myParamTargetDataLength; ++i)
        std::printf("%c", isMaskBitSet(i) ? '-' : ' ');
    std::printf("'\n");
}

void StringCondition::printParameters() const {
    std::printf("String Condition - Source Tool: ");
    printSourceName();
    printTargetAndMask("         mask:  <disabled>\n");
}

void StringCondition::printResults() const {
    printResultPrefix();
    printSourceName();
    std::printf(": ");
    printTargetAndMask("        mask:   <disabled>\n");
}

bool StringCondition::isEqualForRegression(const TestCondition& other, bool compareParameters,
                                           bool compareResults) const {
    if (!TestCondition::isEqualForRegression(other, compareParameters, compareResults))
        return false;
    if (other.getConditionType() != getConditionType())
        return false;
    if (!compareParameters)
        return true;
    const auto& o = static_cast<const StringCondition&>(other);
    const char* difference = nullptr;
    // The order matters: length and encoding must be equal before the data is compared, because
    // targetBytes is worked out from this condition alone and has to fit the other one too. Just
    // the first difference found is printed.
    if (myParamArrayIndex != o.myParamArrayIndex)
        difference = "STRING CONDITION COMPARISON: myParamArrayIndex not equal\n";
    else if (myParamTargetDataLength != o.myParamTargetDataLength ||
             myParamUnicodeEnable != o.myParamUnicodeEnable)
        difference = "STRING CONDITION COMPARISON: myParamTargetDataLength not equal\n";
    else if (std::memcmp(myParamTargetData, o.myParamTargetData, targetBytes()) != 0)
        difference = "STRING CONDITION COMPARISON: myParamTargetData not equal\n";
    else if (std::memcmp(myParamMask, o.myParamMask, sizeof myParamMask) != 0)
        difference = "STRING CONDITION COMPARISON: myParamMask not equal\n";
    if (difference != nullptr)
        std::printf("%s", difference);
    return difference == nullptr;
}

int32_t StringCondition::copyParameters(const TestCondition& source, const TestTool& testTool,
                                        Inspection& target) {
    const int32_t status = TestCondition::copyParameters(source, testTool, target);
    if (status != 0)
        return status;
    const auto& s = static_cast<const StringCondition&>(source);
    myParamArrayIndex = s.myParamArrayIndex;
    myParamTargetDataLength = s.myParamTargetDataLength;
    myParamUnicodeEnable = s.myParamUnicodeEnable;
    // Copies the used bytes only. Older bytes beyond them may remain, but reads of the target stop
    // at its length.
    std::memcpy(myParamTargetData, s.myParamTargetData, s.targetBytes());
    myParamMaskEnabled = s.myParamMaskEnabled;
    std::memcpy(myParamMask, s.myParamMask, sizeof myParamMask);
    return 0;
}

int32_t StringCondition::copyResults(const TestCondition& source) {
    const int32_t status = TestCondition::copyResults(source);
    if (status != 0)
        return status;
    const auto& s = static_cast<const StringCondition&>(source);
    myResultMatchedPart = s.myResultMatchedPart;
    myResultMatchedLength = s.myResultMatchedLength;
    return 0;
}

// The lengths must be equal even when a mask is enabled, as a masked position accepts any
// character but not a missing one. In a narrow comparison 0x0141 and 0x41 match, since just the
// low bytes count; in a wide one they differ.
bool StringCondition::matches(const DecodedCode& code, Part part, bool wide) const {
    if (part.length != myParamTargetDataLength)
        return false;
    const char16_t significant = wide ? 0xFFFF : 0x00FF;
    for (int32_t i = 0; i < part.length; ++i) {
        if (myParamMaskEnabled && isMaskBitSet(i))
            continue;
        if ((codeUnit(code, part.start + i) & significant) != (targetUnit(i) & significant))
            return false;
    }
    return true;
}

// The local buffers hold 8 characters, which is enough because the parts passed in come from
// partLength.
void StringCondition::replaceCodeData(const DecodedCode& code, Part part) {
    // The code's own data is replaced, so the part is copied out first.
    char16_t units[kPharmacodePartLength];
    uint8_t bytes[kPharmacodePartLength];
    for (int32_t i = 0; i < part.length; ++i) {
        units[i] = codeUnit(code, part.start + i);
        bytes[i] = static_cast<uint8_t>(units[i] & 0xFF);
    }
    // The length is passed in bytes, so 5 units are handed over as 10.
    if (code.units != nullptr)
        myParamSourceTool->setResultData(myParamArrayIndex, nullptr, units, 2 * part.length);
    else
        myParamSourceTool->setResultData(myParamArrayIndex, bytes, nullptr, part.length);
}

// Tries the first part, then the second. With "1234 567" and the target "567", the parts are {0,
// 4} and {5, 3}; the first fails on its length, the second matches, and the result is part 2 with
// length 3.
void StringCondition::splitPharmacode(const DecodedCode& code) {
    const bool wide = code.units != nullptr;
    const Part first{0, partLength(code, 0)};
    int32_t secondStart = first.length;
    // Skips a single space. If the first part ended at its 8-character limit instead, the second
    // starts directly after it: ten characters without a space split into 8 and 2.
    if (secondStart < code.length && codeUnit(code, secondStart) == u' ')
        ++secondStart;
    const Part second{secondStart, partLength(code, secondStart)};
    myResultMatchedPart = 0;
    if (matches(code, first, wide))
        myResultMatchedPart = 1;
    else if (matches(code, second, wide))
        myResultMatchedPart = 2;
    // Without a match the source's data is still cut down, to the first part, so a later reader of
    // the source gets one part whatever the outcome.
    if (myResultMatchedPart == 0) {
        myResultMatchedLength = 0;
        setOutcome(kOutcomeFail, kReasonStringsDiffer);
        replaceCodeData(code, first);
        return;
    }
    const Part matched = myResultMatchedPart == 1 ? first : second;
    myResultMatchedLength = matched.length;
    setOutcome(kOutcomePass, kReasonNone);
    replaceCodeData(code, matched);
}

void StringCondition::evaluate() {
    if (!sourceReady() || sourceIsNot(kBarcodeTool))
        return;
    // The upper limit is the number of codes the source tested, so an index that was valid for one
    // run can be out of bounds in another.
    if (myParamArrayIndex < 0 || myParamArrayIndex >= myParamSourceTool->getTestedCount()) {
        setOutcome(kOutcomeSourceNotOk, kReasonIndexOutOfBounds);
        return;
    }
    DecodedCode code;
    const bool present = myParamSourceTool->getDecodedCode(myParamArrayIndex, code);
    // Missing, empty or overlong data is an error and not a mismatch, so it is kept apart from a
    // code that was read but differs.
    if (!present || (code.bytes == nullptr && code.units == nullptr) || code.length <= 0 ||
        code.length > kMaxTargetLength) {
        setOutcome(kOutcomeError, kReasonNoSourceResult);
        return;
    }
    // An empty target has to fail before the split. A code such as "1234" has an empty second
    // part, whose length of 0 would equal the target's and count as a match.
    if (myParamTargetDataLength == 0) {
        setOutcome(kOutcomeFail, kReasonStringsDiffer);
        return;
    }
    const bool pharmacode = code.type == kBarcodePharmacode;
    if (pharmacode && myParamSourceTool->splitsPharmacode()) {
        splitPharmacode(code);
        return;
    }
    // An unsplit pharmacode is compared in the width of the target, other codes in the width of
    // their own data. A target stored as single bytes therefore compares just the low bytes of a
    // pharmacode, even if that comes in 16-bit units.
    const bool wide = pharmacode ? myParamUnicodeEnable != 0 : code.units != nullptr;
    if (matches(code, Part{0, code.length}, wide))
        setOutcome(kOutcomePass, kReasonNone);
    else
        setOutcome(kOutcomeFail, kReasonStringsDiffer);
}

} // namespace Insp
