#pragma once

// A home screen over a private folder, as HomeInFolder gives it, whose
// tests make a Sort inspection run on the general-inspection line; a tool
// chosen on the screen and the edition are put back after each test.

#include "datastore/inspections/SelectedToolRef.h"
#include "inspection/DeviceModel.h"
#include "inspection/SortTool.h"
#include "support/HomeInFolder.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

struct SortHomeInFolder : HomeInFolder {
    explicit SortHomeInFolder(const char* folderPrefix) : HomeInFolder(folderPrefix, u"Rules") {}
    void TearDown() override {
        GetSelectedToolRef() = SelectedToolRef();
        SetEdition(Edition::Marq);
        HomeInFolder::TearDown();
    }

    // The list, emptied for the general-inspection line, then holding one
    // running Sort inspection as the edition makes it.
    Insp::SortTool& addRunningSort() {
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        Insp::Tool* tool = addMadeInspection(Insp::kSortTool, u"Sorting");
        EXPECT_NE(nullptr, tool);
        return *static_cast<Insp::SortTool*>(tool);
    }
};
