/*
 * Turns a numeric model id into one packed code word and answers capability questions from its bit
 * fields. SetFromBoardCode and SetFromLegacyCode look the id up in a row table and pass the row to
 * SetFields, which rebuilds the word; a board code that is already packed is taken over directly.
 * The free queries read the single object behind GetDeviceModelInfo, and some also read gEdition,
 * so model and edition must be set before the answers describe a device. The text functions at the
 * end use neither and index small tables.
 */
#include "inspection/DeviceModel.h"

#include <cstddef>

namespace {

// A model id row: the fields that differ between the ids of one generation.
struct ModelRow {
    // Must stay unique within its table, because findRow stops at the first match.
    int32_t id;
    uint32_t display;
    uint32_t productLine;
    uint32_t serial;
    uint32_t light;
};

// Second generation; each id also has a long form with 0x10000 added.
constexpr ModelRow kSecondGenerationRows[] = {
    {3, 0, 1, 1, 1},   {4, 1, 1, 1, 1},   {9, 0, 1, 1, 2},   {10, 1, 1, 1, 2},
    {259, 0, 2, 1, 1}, {260, 1, 2, 1, 1}, {263, 0, 3, 1, 1}, {264, 1, 3, 1, 1},
    {265, 0, 2, 1, 2}, {266, 1, 2, 1, 2}, {267, 0, 3, 1, 2}, {268, 1, 3, 1, 2},
};
constexpr int32_t kLongFormOffset = 0x10000;

// Ids 0 and 1 have identical fields, and so do 256 and 257, so a packed word cannot be turned back
// into the id it came from.
constexpr ModelRow kFirstGenerationRows[] = {
    {0, 0, 1, 0, 1},   {1, 0, 1, 0, 1},   {2, 1, 1, 0, 1},   {5, 0, 1, 0, 2},
    {6, 1, 1, 0, 2},   {256, 0, 2, 1, 1}, {257, 0, 2, 1, 1}, {258, 1, 2, 1, 1},
    {261, 0, 2, 1, 2}, {262, 1, 2, 1, 2}, {272, 1, 3, 1, 1},
};

// The result points into a constant table and stays valid for the whole run; nullptr means the id
// is not listed.
template <std::size_t N> const ModelRow* findRow(const ModelRow (&rows)[N], int32_t id) {
    for (const ModelRow& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Codes need not start at 0: `first` is the code of texts[0]. With first 1, value 2 picks index 1,
// while value 0 gives index -1 and so "UNKNOWN".
const char* textOf(int value, int first, const char* const* texts, int count) {
    const int index = value - first;
    return index >= 0 && index < count ? texts[index] : "UNKNOWN";
}

// Takes the count from the array's type, so adding a text to a table needs no other change.
template <std::size_t N> const char* textOf(int value, int first, const char* const (&texts)[N]) {
    return textOf(value, first, texts, static_cast<int>(N));
}

Edition gEdition = Edition::Marq;

} // namespace

bool DeviceModelInfo::SetFromBoardCode(int32_t boardCode) {
    const uint32_t word = static_cast<uint32_t>(boardCode);
    // The top bit tells a packed word from a plain id. Such a word is copied whole except for bits
    // 28 to 30, which keep their current value.
    if (word & kPackedMark) {
        code = (word & ~kKeptBits) | (code & kKeptBits);
        set = 1;
        return true;
    }
    // Both forms of an id share one row: 0x10003 becomes 3, and 3 stays 3.
    const int32_t shortId = boardCode >= kLongFormOffset ? boardCode - kLongFormOffset : boardCode;
    const ModelRow* row = findRow(kSecondGenerationRows, shortId);
    // Leaves before anything is written, so an unknown id keeps the previous model in place.
    if (row == nullptr)
        return false;
    SetFields(2, row->display, row->productLine, 1, 1, row->light, 0, 2);
    return true;
}

bool DeviceModelInfo::SetFromLegacyCode(int32_t legacyCode) {
    const ModelRow* row = findRow(kFirstGenerationRows, legacyCode);
    if (row == nullptr)
        return false;
    // These models get no ethernet and output code 1, but the serial field comes from the row.
    // From a zero word, id 5 packs to 0x81201001.
    SetFields(1, row->display, row->productLine, row->serial, 0, row->light, 0, 1);
    return true;
}

void DeviceModelInfo::SetFields(uint32_t generation, uint32_t display, uint32_t productLine,
                                uint32_t serial, uint32_t ethernet, uint32_t light, uint32_t color,
                                uint32_t outputCount) {
    // Each value is masked before it is shifted, so an oversized one loses its high bits instead
    // of spilling into the neighbouring field. Fields are replaced, not merged; only the kept bits
    // survive from the old word.
    code = (code & kKeptBits) | kPackedMark | (generation & kGenerationMask) |
           (display & kDisplayMask) << kDisplayShift |
           (productLine & kProductMask) << kProductShift | (serial & kSerialMask) << kSerialShift |
           (ethernet & kEthernetMask) << kEthernetShift | (light & kLightMask) << kLightShift |
           (color & kColorMask) << kColorShift |
           (outputCount & kOutputCountMask) << kOutputCountShift;
    set = 1;
}

// Clears the field before writing it, since OR alone would leave old bits standing. The other
// fields stay, the packed mark is raised, and `set` is not touched.
bool DeviceModelInfo::setField(uint32_t shift, uint32_t mask, uint32_t value) {
    code = (code & ~(mask << shift)) | (value & mask) << shift | kPackedMark;
    return true;
}

bool DeviceModelInfo::SetGeneration(uint32_t value) {
    return setField(0, kGenerationMask, value);
}
bool DeviceModelInfo::SetDisplayField(uint32_t value) {
    return setField(kDisplayShift, kDisplayMask, value);
}
bool DeviceModelInfo::SetSerialField(uint32_t value) {
    return setField(kSerialShift, kSerialMask, value);
}
bool DeviceModelInfo::SetEthernetField(uint32_t value) {
    return setField(kEthernetShift, kEthernetMask, value);
}
bool DeviceModelInfo::SetLightField(uint32_t value) {
    return setField(kLightShift, kLightMask, value);
}
bool DeviceModelInfo::SetColorField(uint32_t value) {
    return setField(kColorShift, kColorMask, value);
}
bool DeviceModelInfo::SetOutputCountField(uint32_t value) {
    return setField(kOutputCountShift, kOutputCountMask, value);
}

// Decodes the field, which holds a code and not the count itself: 1 means two outputs, 2 means
// three, and other codes give 0.
uint32_t DeviceModelInfo::GetOutputCount() const {
    switch (GetOutputCountField()) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}

// Created on first use with a zero word, so until a model is set the generation reads 0 and the
// limits below answer 0.
DeviceModelInfo& GetDeviceModelInfo() {
    static DeviceModelInfo descriptor;
    return descriptor;
}

bool SetDeviceModel(int32_t modelCode) {
    return GetDeviceModelInfo().SetFromBoardCode(modelCode);
}

void SetEdition(Edition edition) {
    gEdition = edition;
}
Edition GetEdition() {
    return gEdition;
}

namespace {
const DeviceModelInfo& model() {
    return GetDeviceModelInfo();
}
uint32_t generation() {
    return model().GetGeneration();
}
} // namespace

bool HasEthernet() {
    return model().GetEthernetField() == 1;
}
// The Tolv test comes first and overrides the serial field for first-generation models.
bool HasSerialPort() {
    if (IsFirstGeneration() && IsTolvEdition())
        return false;
    return model().GetSerialField() == 1;
}

// Each edition answers its own line's test and compiles the other as false.
bool IsMarqProductLine() {
    return gEdition == Edition::Marq && (model().GetProductField() & 0x2u) != 0;
}
bool IsTolvEdition() {
    return gEdition == Edition::Tolv && (model().GetProductField() & 0x1u) != 0;
}

bool IsFirstGeneration() {
    return generation() == 1;
}
bool IsSecondGeneration() {
    return generation() == 2;
}
// Also true for generation 0, the state before a model is set.
bool IsNotFirstGeneration() {
    return generation() != 1;
}
bool IsThirdGeneration() {
    return generation() == 3;
}
bool IsThirdGenerationB() {
    return IsThirdGeneration();
}
bool IsThirdGenerationC() {
    return IsThirdGeneration();
}
bool IsThirdGenerationD() {
    return IsThirdGeneration();
}

// Maps field 0 to kind 2 and field 1 to kind 3; other field values become kind 1, which is neither
// embedded nor remote.
int GetDisplayKind() {
    switch (model().GetDisplayField()) {
    case 0:
        return 2;
    case 1:
        return 3;
    default:
        return 1;
    }
}
bool IsEmbeddedDisplay() {
    return GetDisplayKind() == 2;
}
bool IsRemoteDisplayKind() {
    return GetDisplayKind() == 3;
}
bool IsRemoteDisplay() {
    return model().GetDisplayField() == 1;
}
bool IsProductLineCodeTwo() {
    return model().GetProductField() == 2;
}

// Differs from GetModelCountLimit: generation 1 gets 1 here and 10 there, and generation 3 gets
// the largest int32_t here and 50 there.
int32_t GetModelLimitByGeneration() {
    switch (generation()) {
    case 1:
        return 1;
    case 2:
        return 10;
    case 3:
        return 2147483647;
    default:
        return 0;
    }
}

int32_t GetModelCountLimit() {
    switch (generation()) {
    case 1:
    case 2:
        return 10;
    case 3:
        return 50;
    default:
        return 0;
    }
}

uint32_t GetModelCapabilityMask() {
    switch (generation()) {
    case 1:
        return 31;
    case 3:
        return 0xFFFFF;
    default:
        return 0;
    }
}

uint32_t GetModelCode() {
    return model().GetCode();
}
bool IsDemoEdition() {
    return false;
}
bool IsModelQuerySupported() {
    return true;
}
bool ModelQueryFalse() {
    return false;
}
int ModelQueryZero() {
    return 0;
}
bool IsOne(int32_t value) {
    return value == 1;
}
int32_t ModelIdentity(int32_t value) {
    return value;
}

bool IsModelVariantA(int32_t modelId) {
    return modelId == 0x10103 || modelId == 0x10104 || modelId == 0x10109 || modelId == 0x1010A;
}
bool IsModelVariantB(int32_t modelId) {
    return modelId == 0x10107 || modelId == 0x10108 || modelId == 0x1010B || modelId == 0x1010C;
}
bool IsListedModelOrSecondGeneration() {
    constexpr uint32_t kListed[] = {0x10003, 0x10004, 0x10103, 0x10104,
                                    0x10107, 0x10108, 0x1010B, 0x1010C};
    for (uint32_t id : kListed)
        if (GetModelCode() == id)
            return true;
    return IsSecondGeneration();
}

const char* ModelFieldKindText(int value) {
    static const char* const texts[] = {"Enum", "BitMask"};
    return textOf(value, 0, texts);
}
const char* GenerationText(int value) {
    static const char* const texts[] = {"Wave2", "Wave2 Maxo", "Next Wave"};
    return textOf(value, 1, texts);
}
// Fits the codes from GetCpuClockCode, where 2 stands for second-generation models and 1 for the
// others.
const char* CpuClockText(int value) {
    static const char* const texts[] = {"400MHz", "700MHz", "1000MHz"};
    return textOf(value, 1, texts);
}
const char* DisplayKindText(int value) {
    static const char* const texts[] = {"EMBEDDED", "REMOTE"};
    return textOf(value, 0, texts);
}
const char* SerialPortText(int value) {
    static const char* const texts[] = {"S_NONE", "S_ONE"};
    return textOf(value, 0, texts);
}
const char* EthernetText(int value) {
    static const char* const texts[] = {"E_NONE", "E_ONE"};
    return textOf(value, 0, texts);
}
const char* ProductLineText(int value) {
    static const char* const texts[] = {"Tolv", "Marq", "DEMO", "Vosk"};
    return textOf(value, 1, texts);
}
const char* LightText(int value) {
    static const char* const texts[] = {"NONE", "LED", "UV"};
    return textOf(value, 0, texts);
}
const char* ColorText(int value) {
    static const char* const texts[] = {"COLOR", "GRAYSCALE"};
    return textOf(value, 0, texts);
}
// Expects the field code, not the decoded count: 1 prints "TWO", in step with GetOutputCount.
const char* OutputCountText(int value) {
    static const char* const texts[] = {"TWO", "THREE"};
    return textOf(value, 1, texts);
}
const char* GenericClockText(int value) {
    static const char* const texts[] = {"GENERIC_MHZ_333"};
    return textOf(value, 0, texts);
}
