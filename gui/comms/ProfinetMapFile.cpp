/*
 * Renders the module map as comma-separated text. BuildProfinetMapText writes a heading and then
 * walks kModules in order, leaving out modules without an enabled item; appendModule writes one
 * line for the module and one for each enabled item. Enables and submodule data are read from the
 * module table during the call, so choices still pending in the screen do not appear.
 */
#include "gui/comms/ProfinetMapFile.h"

#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/IndustrialEthernetMapFile.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"

#include <cstdio>
#include <initializer_list>

namespace {

struct MapModule {
    const char* name;
    int32_t barcodeIdent;
    int32_t otherIdent;
    std::initializer_list<int32_t> items;
};

// The position in this table is the module number that moduleSlot, appendModule and the loop in
// BuildProfinetMapText test, so rows cannot be moved or inserted without changing those.
const MapModule kModules[] = {
    {"Device Control and Status Module", 0x11, 0x10,
     {kProfinetInspectionResult, kProfinetDeviceControl}},
    {"Sensor Output Module", 0x41, 0x40, {kProfinetSensorOutput}},
    {"Marq Control", 0x20, 0x20, {kProfinetMarqControl}},
    {"Command Channel", 0x30, 0x30, {kProfinetCommandRequest, kProfinetCommandResponse}},
};

// The Command Channel takes slot 3 wherever the Marq control is not offered.
int32_t moduleSlot(int32_t module, bool barcodeLine) {
    // On the barcode line the slots follow the table order, 1 to 4. Elsewhere row 3 moves from
    // slot 4 to slot 3.
    return module == 3 && !barcodeLine ? 3 : module + 1;
}

void appendModule(std::string& text, int32_t module, bool barcodeLine) {
    const ProfinetModuleTable& table = GetProfinetModuleTable();
    const MapModule& m = kModules[module];
    const int32_t slot = moduleSlot(module, barcodeLine);
    // A blank line sets off each module except row 0. On the barcode line row 0 gives "Device
    // Control and Status Module, ,0x11, 1"; the blank second field keeps ident and slot under the
    // same headings as in the submodule lines, which leave the first field empty instead.
    AppendMapLine(text, "%s%s, ,0x%02X, %d\n", module == 0 ? "" : "\n", m.name,
            barcodeLine ? m.barcodeIdent : m.otherIdent, slot);
    for (int32_t item : m.items) {
        const ProfinetModuleRow* row = table.FindItem(item);
        if (row == nullptr || !table.IsItemEnabled(item))
            continue;
        const std::string name = IEMapDeviceName(LookupSidText(table.GetItemNameSid(item)));
        AppendMapLine(text, ",%s, 0x%02X, %d, %d, %d, %d\n", name.c_str(), table.IdentNumber(*row), slot,
                row->subslot, table.InputSize(*row), table.OutputSize(*row));
    }
}

bool anyEnabled(int32_t module) {
    const ProfinetModuleTable& table = GetProfinetModuleTable();
    for (int32_t item : kModules[module].items)
        if (table.FindItem(item) != nullptr && table.IsItemEnabled(item))
            return true;
    return false;
}

} // namespace

std::string BuildProfinetMapText() {
    const bool barcodeLine = IsMarqProductLine();
    std::string text = "QueloMaxo Industrial Ethernet PROFINET Module Map\n";
    AppendMapLine(text, "QueloMaxo firmware version, %s\n", GetFirmwareVersion());
    text += "Device Name, " + MapFileSensorName() + "\n";
    text += "MAC address, Unknown\n";
    text += std::string(54, '-') + "\n";
    text += "Module Name, SubModule Name, Ident, Slot#, Sub-Slot#, Controller Input Size(byte), "
            "Controller Output Size(byte)\n";
    for (int32_t module = 0; module < 4; ++module) {
        // Only a barcode-line model offers the Marq control.
        if (module == 2 && !barcodeLine)
            continue;
        if (anyEnabled(module))
            appendModule(text, module, barcodeLine);
    }
    return text;
}
