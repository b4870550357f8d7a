/*
 * Runs the communication screens, from the serial port to the data export pages, through one
 * shared check that builds, lays out again and destroys them. The test itself holds nothing but
 * the list of screens; the steps and expectations are in the helper from StartUpScreens.h. What a
 * screen does with its settings is not covered by this list.
 */
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/AdvExportSettingScrn.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/ChannelLogDetail.h"
#include "gui/comms/ChannelLogWnd.h"
#include "gui/comms/CheckBoxScrn.h"
#include "gui/comms/DataExportSelScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/EthernetStatusScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthMapScrn.h"
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "gui/comms/IndustrialEthernetStatusScrn.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/comms/PortEditScrn.h"
#include "gui/comms/PortErrorsScrn.h"
#include "gui/comms/PortStatusScrn.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "support/StartUpScreens.h"

#include <gtest/gtest.h>

namespace {

// A screen is covered here when its type is in the list, so a new communication screen needs both
// its header above and an entry below.
TEST(CommsScreens, AreBuiltReLaidAndDestroyedAsTheHomeScreenDoes) {
    // The type selects the screen and the string is a separate label. The compiler does not
    // compare the two, so a renamed class needs its text changed by hand, or a failure may be
    // reported under the old name.
    ExpectBuiltRelaidAndDestroyed({
        FullScreen<SerialPortSettingScrn>("SerialPortSettingScrn"),
        FullScreen<ChannelConnectScrn>("ChannelConnectScrn"),
        FullScreen<DelimitersScrn>("DelimitersScrn"),
        FullScreen<ChannelLogWnd>("ChannelLogWnd"),
        FullScreen<ChannelLogDetail>("ChannelLogDetail"),
        FullScreen<PortStatusScrn>("PortStatusScrn"),
        FullScreen<PortErrorsScrn>("PortErrorsScrn"),
        FullScreen<EthernetSettingsScrn>("EthernetSettingsScrn"),
        FullScreen<EthernetStatusScrn>("EthernetStatusScrn"),
        FullScreen<IPAdrEditScrn>("IPAdrEditScrn"),
        FullScreen<DataExportSelScrn>("DataExportSelScrn"),
        FullScreen<ExportTimeoutScrn>("ExportTimeoutScrn"),
        FullScreen<IndustrialEthernetSettingScrn>("IndustrialEthernetSettingScrn"),
        FullScreen<IndustrialEthMapScrn>("IndustrialEthMapScrn"),
        FullScreen<IndustrialEthernetCustomMapScrn>("IndustrialEthernetCustomMapScrn"),
        FullScreen<IndustrialEthernetStatusScrn>("IndustrialEthernetStatusScrn"),
        FullScreen<IndustrialEthConnectScrn>("IndustrialEthConnectScrn"),
        FullScreen<ProfinetModuleMapScrn>("ProfinetModuleMapScrn"),
        FullScreen<PortEditScrn>("PortEditScrn"),
        FullScreen<OutputSignalMapScrn>("OutputSignalMapScrn"),
        FullScreen<AdvDispSettingScrn>("AdvDispSettingScrn"),
        FullScreen<AdvExportSettingScrn>("AdvExportSettingScrn"),
        FullScreen<CheckBoxScrn>("CheckBoxScrn"),
    });
}

} // namespace
