#include "shell/MenuNodeTable.h"

#include "shell/ImagerNodes.h"
#include "shell/InspectionNodes.h"
#include "shell/MenuNodeKinds.h"
#include "shell/MenuPageTable.h"
#include "shell/SystemNodes.h"

namespace {

const MenuNode kNodes[] = {
    // The Imager page and its Strobe page.
    {28, 47, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {29, 675, ExposureValue, ExposureAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {30, 774, GainValue, GainAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {31, 1628, TriggerValue, TriggerAction, nullptr, 0, 1, nullptr, nullptr},
    {32, 718, nullptr, FocusViewAction, FocusViewLeave, 0, 1, nullptr, nullptr},
    {53, 1563, nullptr, ShowPageNode<kStrobePage>, nullptr, 0, 1, nullptr, nullptr},
    {33, 721, FovValue, ModifyFovAction, FovDone, 0, 1, nullptr, nullptr},
    {34, 1379, ResolutionValue, ResolutionAction, nullptr, 0, 1, nullptr, nullptr},
    {110, 1102, InternalStrobeValue, InternalStrobeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {111, 680, ExternalStrobeValue, ExternalStrobeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {115, 1176, nullptr, MaximizeFovAction, FovDone, 0, 1, nullptr, nullptr},
    {116, 1196, nullptr, ModifyFovAction, FovDone, 0, 1, nullptr, nullptr},
    // The Stored Inspections and Properties pages.
    {144, 1426, nullptr, SelectInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {145, 1547, nullptr, StartupInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {147, 17, nullptr, AddNewInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {148, 541, nullptr, DeleteInspectionAction, nullptr, 0, 1, nullptr, nullptr},
    {150, 1476, nullptr, SetNameIdAction, nullptr, 0, 1, nullptr, nullptr},
    {146, 1061, nullptr, RenameInspectionAction, RenameInspectionLeave, 0, 1, nullptr, nullptr},
    {149, 1058, nullptr, InspectionIdAction, nullptr, 0, 1, nullptr, nullptr},
    // The Logs pages.
    {35, 1081, nullptr, ShowPageNode<kInspectionLogsPage>, nullptr, 0, 1, nullptr, nullptr},
    {37, 1469, nullptr, InspLogModeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {38, 1697, nullptr, InspLogViewOpen, InspLogViewExit, 0, 1, nullptr, nullptr},
    {36, 1081, nullptr, InspLogViewOpen, InspLogViewExit, 0, 1, nullptr, nullptr},
    {51, 1469, nullptr, DetailedLoggingAction, DetailedLoggingLeave, 0, 1, nullptr, nullptr},
    {43, 1600, nullptr, SystemLogAction, SystemLogLeave, 0, 1, nullptr, nullptr},
    {46, 129, nullptr, CommandChannelLogAction, nullptr, 0, 1, nullptr, nullptr},
    {47, 523, nullptr, DataExportLogAction, nullptr, 0, 1, nullptr, nullptr},
    {48, 1022, nullptr, ImageExportLogAction, nullptr, 0, 1, nullptr, nullptr},
    {50, 1697, nullptr, IndustrialEthLogAction, nullptr, 0, 1, nullptr, nullptr},
    {44, 141, nullptr, CommunicationLogsAction, nullptr, 0, 1, nullptr, nullptr},
    {45, 141, nullptr, CommunicationLogsAction, nullptr, 0, 1, nullptr, nullptr},
    {49, 1038, nullptr, ShowPageNode<kIndustrialEthLogsPage>, nullptr, 0, 1, nullptr, nullptr},
    // The System page and the pages below it.
    {138, 1445, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {139, 1459, nullptr, SensorTypeAction, nullptr, 0, 1, nullptr, nullptr},
    {72, 576, nullptr, ShowPageNode<kConfigurationPage>, nullptr, 0, 1, nullptr, nullptr},
    {70, 582, nullptr, DeviceInformationAction, DeviceInformationLeave, 0, 1, nullptr, nullptr},
    {78, 138, nullptr, CommunicationsAction, nullptr, 0, 1, nullptr, nullptr},
    {79, 138, nullptr, CommunicationsAction, nullptr, 0, 1, nullptr, nullptr},
    {61, 596, nullptr, ShowPageNode<kDiscreteIoPage>, nullptr, 0, 1, nullptr, nullptr},
    {60, 597, nullptr, ShowPageNode<kDisplaySettingsPage>, nullptr, 0, 1, nullptr, nullptr},
    {71, 1349, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {64, 772, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {68, 1134, nullptr, ShowPageNode<kLanguagePage>, nullptr, 0, 1, nullptr, nullptr},
    {69, 1134, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {73, 147, nullptr, SaveConfigurationAction, nullptr, 0, 1, nullptr, nullptr},
    {74, 148, nullptr, LoadConfigurationAction, nullptr, 0, 1, nullptr, nullptr},
    {75, 686, nullptr, ResetToDefaultsAction, nullptr, 0, 1, nullptr, nullptr},
    {59, 1071, FailHoldTimeValue, FailHoldTimeAction, FailHoldTimeLeave, 0, 1, nullptr, nullptr},
    {118, 1152, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {65, 1625, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {66, 22, nullptr, AdvancedDisplayAction, nullptr, 0, 1, nullptr, nullptr},
    {62, 1053, nullptr, InputPolarityAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {63, 1054, InputPullupValue, InputPullupAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {153, 1115, OutputTypeValue, OutputTypeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {56, 1259, OutputValue<1>, OutputAction<1>, nullptr, 0, 1, nullptr, nullptr},
    {57, 1260, OutputValue<2>, OutputAction<2>, nullptr, 0, 1, nullptr, nullptr},
    {58, 1261, OutputValue<3>, OutputAction<3>, nullptr, 0, 1, nullptr, nullptr},
    {99, 0, LanguageValue<0>, LanguageAction<0>, nullptr, 0, 1, nullptr, nullptr},
    {100, 0, LanguageValue<1>, LanguageAction<1>, nullptr, 0, 1, nullptr, nullptr},
    {101, 0, LanguageValue<2>, LanguageAction<2>, nullptr, 0, 1, nullptr, nullptr},
    {102, 0, LanguageValue<3>, LanguageAction<3>, nullptr, 0, 1, nullptr, nullptr},
    {103, 0, LanguageValue<4>, LanguageAction<4>, nullptr, 0, 1, nullptr, nullptr},
    {104, 0, LanguageValue<8>, LanguageAction<8>, nullptr, 0, 1, nullptr, nullptr},
    {105, 0, LanguageValue<6>, LanguageAction<6>, nullptr, 0, 1, nullptr, nullptr},
    {106, 0, LanguageValue<7>, LanguageAction<7>, nullptr, 0, 1, nullptr, nullptr},
    {107, 0, LanguageValue<5>, LanguageAction<5>, nullptr, 0, 1, nullptr, nullptr},
    {108, 0, LanguageValue<9>, LanguageAction<9>, nullptr, 0, 1, nullptr, nullptr},
    {109, 0, LanguageValue<10>, LanguageAction<10>, nullptr, 0, 1, nullptr, nullptr},
    // The Communications pages.
    {81, 649, nullptr, EthernetIoAction, EthernetIoLeave, 0, 1, nullptr, nullptr},
    {80, 1462, nullptr, SerialIoAction, SerialIoLeave, 0, 1, nullptr, nullptr},
    {154, 1038, nullptr, ShowPageNode<kIndustrialEthPage>, nullptr, 0, 1, nullptr, nullptr},
    {82, 129, nullptr, ShowPageNode<kCommandChannelPage>, nullptr, 0, 1, nullptr, nullptr},
    {88, 523, nullptr, ShowPageNode<kDataExportPage>, nullptr, 0, 1, nullptr, nullptr},
    {89, 1022, nullptr, ShowPageNode<kImageExportPage>, nullptr, 0, 1, nullptr, nullptr},
    {85, 482, ChannelValue<0>, ChannelAction<0>, nullptr, 0, 1, nullptr, nullptr},
    {86, 482, ChannelValue<1>, ChannelAction<1>, nullptr, 0, 1, nullptr, nullptr},
    {87, 482, ChannelValue<2>, ChannelAction<2>, nullptr, 0, 1, nullptr, nullptr},
    {96, 528, nullptr, DataToExportAction, nullptr, 0, 1, nullptr, nullptr},
    {91, 1263, nullptr, OutputFormatAction, DelimitersLeave, 0, 1, nullptr, nullptr},
    {84, 547, nullptr, DelimitersAction, DelimitersLeave, 0, 1, nullptr, nullptr},
    {67, 21, nullptr, AdvancedExportAction, nullptr, 0, 1, nullptr, nullptr},
    {92, 1026, ImageTypeValue, ImageTypeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {155, 482, IndustrialEthConnectionValue, IndustrialEthConnectionAction, nullptr, 0, 1, nullptr,
     nullptr},
    {156, 1172, IndustrialEthMapValue, IndustrialEthMapAction, nullptr, 0, 1, nullptr, nullptr},
    {158, 1553, nullptr, IndustrialEthStatusAction, nullptr, 0, 1, nullptr, nullptr},
    {157, 1468, nullptr, IndustrialEthSettingsAction, nullptr, 0, 1, nullptr, nullptr},
    {97, 21, nullptr, ExportTimeoutAction, ExportTimeoutLeave, 0, 1, nullptr, nullptr},
    {98, 21, nullptr, ExportTimeoutAction, ExportTimeoutLeave, 0, 1, nullptr, nullptr},
    {90, 528, nullptr, nullptr, nullptr, 0, 1, nullptr, nullptr},
    // Not offered by the emulator.
    {55, 1668, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {54, 1164, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {52, 535, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
};

} // namespace

const MenuNode* FindMenuNode(int32_t id) {
    for (const MenuNode* n = kNodes; n->id != 0; ++n)
        if (n->id == id)
            return n;
    return nullptr;
}
