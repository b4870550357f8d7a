/*
 * Puts the setup screens through one shared check of being built, laid out again and destroyed,
 * and checks the values a pattern store starts with and returns to. FullScreen and PlacedWhenShown
 * turn a screen type and its name into a StartUpScreen entry that also says where the screen is
 * expected at the start and after the relayout. Two entries are altered first, then the whole list
 * goes to ExpectBuiltRelaidAndDestroyed in one call. The store test needs no shell and no screen.
 */
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/CAutoExpWnd.h"
#include "gui/setup/DMFiltersScrn.h"
#include "gui/setup/DMParamsScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/LinearParamsScrn.h"
#include "gui/setup/MarqMaskEdit.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "gui/setup/PharmacodeParamsScrn.h"
#include "gui/setup/QRCodeParamsScrn.h"
#include "gui/setup/ROIAndMaskEnableScrn.h"
#include "gui/setup/ROISelectionDlg.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/setup/SelectSensorTypeScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/SortPassCriteria.h"
#include "gui/setup/SortPatternEditScrn.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsListViewScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "support/StartUpScreens.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupScreens, AreBuiltReLaidAndDestroyedAsTheHomeScreenDoes) {
    // Entries whose expected place differs from the FullScreen default are made as named copies,
    // because the list below takes finished entries.
    StartUpScreen autoExposure = FullScreen<CAutoExpWnd>("CAutoExpWnd");
    autoExposure.afterRelayout = kStartScreen; // keeps where it was opened
    StartUpScreen choice = FullScreen<ROISelectionDlg>("ROISelectionDlg");
    // An empty optional in both fields leaves this dialog without a rectangle to be held to.
    choice.atStart = choice.afterRelayout = std::nullopt; // centred when shown

    // The type and the string of an entry are given separately, so a renamed or added screen needs
    // both changed together.
    ExpectBuiltRelaidAndDestroyed({
        PlacedWhenShown<TestConditionScrn>("TestConditionScrn"),
        FullScreen<ResolutionScrn>("ResolutionScrn"),
        autoExposure,
        FullScreen<ROIAndMaskEnableScrn>("ROIAndMaskEnableScrn"),
        FullScreen<BarcodeTypeSelScrn>("BarcodeTypeSelScrn"),
        FullScreen<DMParamsScrn>("DMParamsScrn"),
        FullScreen<DMFiltersScrn>("DMFiltersScrn"),
        FullScreen<LinearParamsScrn>("LinearParamsScrn"),
        FullScreen<PharmacodeParamsScrn>("PharmacodeParamsScrn"),
        FullScreen<QRCodeParamsScrn>("QRCodeParamsScrn"),
        PlacedWhenShown<BarcodeCountScrn>("BarcodeCountScrn"),
        FullScreen<MarqSetCompareDataScrn>("MarqSetCompareDataScrn"),
        FullScreen<BarcodeDataCompareScrn>("BarcodeDataCompareScrn"),
        FullScreen<MarqMaskEdit>("MarqMaskEdit"),
        FullScreen<InspectionNumberScrn>("InspectionNumberScrn"),
        FullScreen<InspectionManagementScrn>("InspectionManagementScrn"),
        FullScreen<AddNewInspectionScrn>("AddNewInspectionScrn"),
        FullScreen<AddNewSensorScrn>("AddNewSensorScrn"),
        FullScreen<SelectSensorTypeScrn>("SelectSensorTypeScrn"),
        FullScreen<SensorsScrn>("SensorsScrn"),
        FullScreen<StoredPatternsScrn>("StoredPatternsScrn"),
        FullScreen<StoredPatternsListViewScrn>("StoredPatternsListViewScrn"),
        FullScreen<SortPassCriteria>("SortPassCriteria"),
        FullScreen<SortPatternEditScrn>("SortPatternEditScrn"),
        choice,
    });
}

// Mode 3 and location 7 both differ from the starting 1 and -1, so the second pair of checks
// passes only when Reset puts back both fields.
TEST(SetupScreens, PatternStoreStartsAndResetsIdleWithNoLocation) {
    StoredPatterns store;
    EXPECT_EQ(store.mode, 1);
    EXPECT_EQ(store.location, -1);
    store.mode = 3;
    store.location = 7;
    store.Reset();
    EXPECT_EQ(store.mode, 1);
    EXPECT_EQ(store.location, -1);
}

} // namespace
