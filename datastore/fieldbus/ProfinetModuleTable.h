#pragma once

#include <cstdint>

struct ProfinetModuleMapSettings;

// The submodules the sensor offers a PROFINET controller, with their slots,
// ident numbers and the bytes each adds to the controller's input data
// (sensor to controller) and output data (controller to sensor). Everything
// is worked out at call time from the module map the table is given (the
// live device settings'); the table keeps no copy of it.

enum ProfinetItem : int32_t {
    kProfinetNoItem = 1, // an empty cell of the module map
    kProfinetInspectionResult = 2,
    kProfinetDeviceControl = 3,
    kProfinetMarqControl = 4,
    kProfinetCommandRequest = 5,
    kProfinetCommandResponse = 6,
    kProfinetSensorOutput = 7,
};

constexpr int32_t kProfinetTotalSpace = 1440; // bytes in each direction

struct ProfinetModuleRow {
    int32_t itemId; // 0 ends the table
    int32_t slot;
    int32_t subslot;
    // Worked out from the module map (ProfinetModuleTable answers them).
    int32_t (*identNumber)(const ProfinetModuleMapSettings& map);
    int32_t (*inputSize)(
        const ProfinetModuleMapSettings& map); // controller input, bytes; 0 when disabled
    int32_t (*outputSize)(
        const ProfinetModuleMapSettings& map); // controller output, bytes; 0 when disabled
};

class ProfinetModuleTable {
public:
    // The table works on this module map, the live settings' one, which
    // SystemData builds before the table.
    explicit ProfinetModuleTable(ProfinetModuleMapSettings& map);

    // The row's ident number and controller input and output bytes by the map.
    int32_t IdentNumber(const ProfinetModuleRow& row) const;
    int32_t InputSize(const ProfinetModuleRow& row) const;
    int32_t OutputSize(const ProfinetModuleRow& row) const;

    // The row of the item, or null.
    const ProfinetModuleRow* FindItem(int32_t itemId) const;
    // Rows of this edition's table: 6, or 5 in the general-inspection edition.
    int32_t GetItemCount() const;
    // False for any id but 2 to 7.
    bool IsItemEnabled(int32_t itemId) const;
    uint16_t GetItemNameSid(int32_t itemId) const;

    uint8_t GetInspectionResultEnabled() const;
    uint8_t GetDeviceControlEnabled() const;
    uint8_t GetMarqControlEnabled() const;
    uint8_t GetCommandRequestEnabled() const;
    uint8_t GetCommandResponseEnabled() const;
    uint8_t GetSensorOutputEnabled() const;
    uint8_t GetMultiBarcodeEnabled() const;
    int32_t GetMarqControlStringSize() const;
    int32_t GetCommandRequestStringSize() const;
    int32_t GetCommandResponseStringSize() const;
    int32_t GetSensorOutputModuleSize() const;

    // Bytes left of the budget; negative when the map asks for more.
    int32_t GetFreeInputSpace() const;
    int32_t GetFreeOutputSpace() const;
    int32_t GetTotalSpace() const;

    // The value is stored unchecked under the settings lock (the editor
    // offers only valid choices); ctxA and ctxB go to the notification.
    int32_t SetInspectionResultEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetDeviceControlEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetMarqControlEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetCommandRequestEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetCommandResponseEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetSensorOutputEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetMultiBarcodeEnabled(uint8_t value, int32_t ctxA, int32_t ctxB);
    int32_t SetMarqControlStringSize(int32_t value, int32_t ctxA, int32_t ctxB);

private:
    ProfinetModuleMapSettings* mMap;
};
