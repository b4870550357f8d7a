#pragma once

// A home screen over a private folder that holds one stored inspection on
// the barcode-reading line: the start of the tests that drive the menus and
// the screens as a user does.

#include "datastore/DevSettingsAccess.h"
#include "datastore/InspAccess.h"
#include "gui/home/HomeScreen.h"
#include "platform/host/HostFiles.h"
#include "shell/ConfigChangedMark.h"
#include "shell/Layout.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

struct HomeInFolder : ::testing::Test {
    HomeInFolder(const char* folderPrefix, const char16_t* inspectionName)
        : prefix(folderPrefix), inspection(inspectionName) {}

    void SetUp() override {
        start = HostCurrentFolder();
        folder = HostMakePrivateFolder(prefix);
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, chdir(folder.c_str()));
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kBarcodeProductLine);
        GetDeviceSettings().SetDefaults();
        storeInspection(inspection, 1);
        ConfigChangedMark = 0;
        home = new HomeScreen(0, 0);
        kit.pm->Add(home);
    }
    void TearDown() override {
        GetInspectionList().Clear();
        EXPECT_EQ(0, chdir(start.c_str()));
        EXPECT_TRUE(HostRemoveFolder(folder));
    }

    const char* prefix;
    const char16_t* inspection;
    std::string start;
    std::string folder;
    ToolkitHarness kit;
    HomeScreen* home = nullptr;
};
