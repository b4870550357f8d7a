#pragma once

#include <cstdint>

// The emulated sensor model, packed into the model code word that the
// configuration file's header stores. Set once at start-up; every part asks
// it through the capability queries below.
class DeviceModelInfo {
public:
    // Bit fields of the code word.
    static constexpr uint32_t kGenerationMask = 0x000000FFu;
    static constexpr uint32_t kDisplayShift = 8, kDisplayMask = 0xFu;
    static constexpr uint32_t kProductShift = 12, kProductMask = 0xFu;
    static constexpr uint32_t kSerialShift = 16, kSerialMask = 0x3u;
    static constexpr uint32_t kEthernetShift = 18, kEthernetMask = 0x3u;
    static constexpr uint32_t kLightShift = 20, kLightMask = 0x7u;
    static constexpr uint32_t kColorShift = 23, kColorMask = 0x1u;
    static constexpr uint32_t kOutputCountShift = 24, kOutputCountMask = 0xFu;
    static constexpr uint32_t kKeptBits = 0x70000000u; // left as they were by every setter
    static constexpr uint32_t kPackedMark = 0x80000000u;

    bool SetFromBoardCode(int32_t code);
    bool SetFromLegacyCode(int32_t code);
    void SetFields(uint32_t generation, uint32_t display, uint32_t productLine, uint32_t serial,
                   uint32_t ethernet, uint32_t light, uint32_t color, uint32_t outputCount);

    bool SetGeneration(uint32_t value);
    bool SetDisplayField(uint32_t value);
    bool SetSerialField(uint32_t value);
    bool SetEthernetField(uint32_t value);
    bool SetLightField(uint32_t value);
    bool SetColorField(uint32_t value);
    bool SetOutputCountField(uint32_t value);
    void Clear() { set = 0; }

    bool IsSet() const { return set != 0; }
    uint32_t GetCode() const { return code; }
    uint32_t GetGeneration() const { return code & kGenerationMask; }
    uint32_t GetDisplayField() const { return field(kDisplayShift, kDisplayMask); }
    uint32_t GetSerialField() const { return field(kSerialShift, kSerialMask); }
    uint32_t GetEthernetField() const { return field(kEthernetShift, kEthernetMask); }
    uint32_t GetProductField() const { return field(kProductShift, kProductMask); }
    uint32_t GetLightField() const { return field(kLightShift, kLightMask); }
    uint32_t GetColorField() const { return field(kColorShift, kColorMask); }
    uint32_t GetOutputCountField() const { return field(kOutputCountShift, kOutputCountMask); }
    uint32_t GetOutputCount() const;
    bool HasOneSerialPort() const { return GetSerialField() == 1; }
    uint32_t GetCpuClockCode() const { return GetGeneration() == 2 ? 2 : 1; }
    uint32_t GetCpuClockHz() const { return GetGeneration() == 2 ? 700000000u : 400000000u; }

    uint32_t code = 0;
    uint8_t set = 0;

private:
    uint32_t field(uint32_t shift, uint32_t mask) const { return (code >> shift) & mask; }
    bool setField(uint32_t shift, uint32_t mask, uint32_t value);
};

DeviceModelInfo& GetDeviceModelInfo();
bool SetDeviceModel(int32_t code);

// The edition the program was started as. The general-inspection edition
// (Tolv) reads the product line by its own bit; the barcode-reader edition
// (Marq) is the default.
enum class Edition { Marq, Tolv };
void SetEdition(Edition edition);
Edition GetEdition();

bool HasEthernet();
bool HasSerialPort();
bool IsMarqProductLine();
bool IsFirstGeneration();
bool IsSecondGeneration();
bool IsNotFirstGeneration();
bool IsThirdGeneration();
bool IsThirdGenerationB();
bool IsThirdGenerationC();
bool IsThirdGenerationD();
int GetDisplayKind();
bool IsEmbeddedDisplay();
bool IsRemoteDisplayKind();
bool IsRemoteDisplay();
bool IsProductLineCodeTwo();
int32_t GetModelLimitByGeneration();
int32_t GetModelCountLimit();
uint32_t GetModelCapabilityMask();
uint32_t GetModelCode();
bool IsTolvEdition();
bool IsDemoEdition();
bool IsModelQuerySupported();
bool ModelQueryFalse();
int ModelQueryZero();
bool IsOne(int32_t value);
int32_t ModelIdentity(int32_t value);
bool IsModelVariantA(int32_t modelId);
bool IsModelVariantB(int32_t modelId);
// The models whose trigger and output settings apply to every inspection.
bool IsListedModelOrSecondGeneration();

const char* ModelFieldKindText(int value);
const char* GenerationText(int value);
const char* CpuClockText(int value);
const char* DisplayKindText(int value);
const char* SerialPortText(int value);
const char* EthernetText(int value);
const char* ProductLineText(int value);
const char* LightText(int value);
const char* ColorText(int value);
const char* OutputCountText(int value);
const char* GenericClockText(int value);
