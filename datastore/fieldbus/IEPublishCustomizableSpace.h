#pragma once

#include <cstdint>

class DeviceSettings;
class ParentBuf;

constexpr int32_t kCustomSpaceCapacity = 512; // registers
constexpr int32_t kCustomSpaceDefaultCount = 112;
constexpr uint16_t kCustomSpaceFirstRegister = 55;
// Under PROFINET the space follows the 4-byte frame number of the
// sensor-output module.
constexpr uint16_t kProfinetSpaceFirstRegister = 2;
// The custom map editor offers 0 to 5 tools of each kind.
constexpr int32_t kCustomMapMaxTools = 5;

// The customizable block of 16-bit registers of the industrial Ethernet map:
// the fields the custom map asks for, laid out one after the other, filled
// from a run in the word and byte order of the protocol, and described by one
// map-file line each.
class IEPublishCustomizableSpace {
public:
    // The one space, made on the first call; null when it cannot be had, and
    // the next call tries again.
    static IEPublishCustomizableSpace* GetInstance();

    IEPublishCustomizableSpace();
    ~IEPublishCustomizableSpace() {}
    IEPublishCustomizableSpace(const IEPublishCustomizableSpace&) = delete;
    IEPublishCustomizableSpace& operator=(const IEPublishCustomizableSpace&) = delete;

    // Lays the space out from the run's settings (the live ones without a
    // run), writes the registers of the tools the run's inspection holds, and
    // appends one line per field to the text: at most `textSize` - 1
    // characters in all, always zero-terminated. Returns the full length of
    // the lines, which may be more than the text kept: a caller takes the
    // written length from the text itself. 0 without a text.
    int32_t UpdateCustomMap(const ParentBuf* run, char* text, int32_t textSize);
    // Clears and sizes the space for the run's protocol and fills it when
    // the custom map is in force.
    void Update(const ParentBuf* run);
    void ConfigureFormat(const DeviceSettings* settings);
    // Zeroes the registers in use; answers their number.
    int32_t Clear();

    // 0 to 65535 as stored, or -1 outside the space.
    int32_t GetRegister(int32_t r) const;
    void SetRegister16(int32_t r, uint16_t v);
    void SetRegister32(int32_t r, uint32_t v);
    // Taken only below the register count.
    void SetBaseRegister(uint16_t r);
    void PrintRegisters() const;

    int32_t GetRegisterCount() const { return registerCount; }
    uint16_t GetBaseRegister() const { return baseRegister; }
    bool GetSwapBytes() const { return swapBytes; }
    bool GetHighWordFirst() const { return highWordFirst; }
    bool GetStringHighByteFirst() const { return stringHighByteFirst; }
    bool GetLongStringLength() const { return longStringLength; }

    static const DeviceSettings* GetSettingsOf(const ParentBuf* run);
    static uint16_t SensorTypeIdOf(int32_t toolType);
    static uint16_t SwapBytes16(uint16_t v);
    static uint32_t SwapBytes32(uint32_t v);
    static bool IsFlagSet(int32_t value) { return value != 0; }

private:
    // The index of register r when `width` registers from it lie inside.
    bool indexOf(int32_t r, int32_t width, int32_t& index) const;
    void setCount(int64_t count);

    int32_t registerCount = kCustomSpaceDefaultCount; // 0 to 512
    bool swapBytes = false;
    bool highWordFirst = false;
    bool stringHighByteFirst = true;
    bool longStringLength = false;
    uint16_t registers[kCustomSpaceCapacity] = {};
    uint16_t baseRegister = kCustomSpaceFirstRegister;
};
