/*
 * Checks which of a fake provider's drives ListDriveRows turns into rows, and the text and root
 * each row carries. Each test fills the provider's map by letter and compares the whole result, so
 * an extra, missing or reordered row fails.
 */
#include "wizard/DriveRows.h"

#include "WizardFixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> textsOf(const std::vector<DriveRow>& rows) {
    std::vector<std::string> texts;
    for (const DriveRow& row : rows)
        texts.push_back(row.text);
    return texts;
}

TEST(DriveRowsTest, ListsUsbDrivesWithAMediumAndLeavesOutTheRest) {
    FakeDriveProvider drives;
    drives.drives = {
        {u'C', {DriveType::Fixed, kBusTypeUnknown, "/", "SYSTEM"}},
        {u'E', {DriveType::Removable, 0, "/media/STICK", "STICK"}},
        {u'F', {DriveType::Fixed, kBusTypeUsb, "/media/usbdisk", ""}},
        {u'G', {DriveType::Remote, 0, "/mnt/share", "SHARE"}},
        {u'H', {DriveType::Removable, 0, "/media/card", "CARD", 0}},
        {u'I', {DriveType::Removable, 0, "/media/reader", "", 1, false}},
        {u'J', {DriveType::CdRom, 0, "/media/cdrom", "DISC"}},
    };
    const std::vector<DriveRow> rows = ListDriveRows(drives);
    // F has an empty label, so its text is the bare root without parentheses.
    EXPECT_EQ(textsOf(rows), (std::vector<std::string>{"/media/STICK  (STICK)", "/media/usbdisk"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].root, "/media/STICK");
    EXPECT_EQ(rows[1].root, "/media/usbdisk");
}

TEST(DriveRowsTest, ListsNothingWithoutADrive) {
    FakeDriveProvider drives;
    EXPECT_TRUE(ListDriveRows(drives).empty());
    drives.drives = {{u'G', {DriveType::Remote, 0, "/mnt/share", ""}}};
    EXPECT_TRUE(ListDriveRows(drives).empty()) << "a network drive alone";
}

} // namespace
