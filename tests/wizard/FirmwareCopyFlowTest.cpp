/*
 * Drives CopyFirmwareToRow from a row's text to its outcome, with a scratch folder standing in for
 * the stick, and checks what is left on disk as well as the outcome and its message. The fixture
 * lists the stick once in SetUp; a test then changes the folders or the provider, so the copy
 * works from a list that may be stale.
 */
#include "wizard/FirmwareCopyFlow.h"

#include "WizardFixtures.h"

#include <gtest/gtest.h>

#include <dirent.h>

namespace {

// An empty folder still yields "." and "..", hence the count of 2. A folder that cannot be opened
// answers false, so a missing one does not pass as empty.
bool isEmptyFolder(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    int entries = 0;
    while (listing != nullptr && readdir(listing) != nullptr)
        ++entries;
    if (listing != nullptr)
        closedir(listing);
    return listing != nullptr && entries == 2;
}

class FirmwareCopyFlowTest : public testing::Test {
protected:
    void SetUp() override {
        source.file("QUELO_FW_122.BIN", ImageBytes(70000));
        drives.drives = {{u'E', {DriveType::Removable, 0, stick.path, "STICK"}}};
        rows = ListDriveRows(drives);
        // The tests index rows[0]; a fatal failure here keeps their bodies from running.
        ASSERT_EQ(rows.size(), 1u);
    }

    ScratchFolder source, stick;
    FakeDriveProvider drives;
    std::vector<DriveRow> rows;
};

TEST_F(FirmwareCopyFlowTest, CopiesToTheChosenRowsDrive) {
    EXPECT_EQ(CopyFirmwareToRow(rows[0].text, rows, drives, source.path), CopyOutcome::Copied);
    // cmp exits with 0 only when both files exist and hold the same bytes, which the outcome alone
    // would not prove.
    EXPECT_EQ(std::system(("cmp -s '" + source.path + "/QUELO_FW_122.BIN' '" + stick.path +
                           "/TARVEK/FIRMWARE/QUELO_FW_122.BIN'")
                              .c_str()),
              0);
}

TEST_F(FirmwareCopyFlowTest, RefusesWithoutADriveAndMakesNoFolder) {
    const struct {
        const char* what;
        std::optional<std::string> selected;
        std::vector<DriveRow> listed;
        CopyOutcome outcome;
        const char* message;
    } cases[] = {
        {"the placeholder row", std::string(kNoDriveRow), {}, CopyOutcome::NoDriveDetected,
         "No USB flash drive has been detected, please make sure USB flash drive is inserted "
         "correctly and try again."},
        {"no row chosen", std::nullopt, rows, CopyOutcome::NoDriveSelected,
         "No USB flash drive has been selected."},
    };
    for (const auto& c : cases) {
        const CopyOutcome outcome = CopyFirmwareToRow(c.selected, c.listed, drives, source.path);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(CopyOutcomeMessage(outcome, c.selected.value_or("")), c.message) << c.what;
        EXPECT_TRUE(isEmptyFolder(stick.path)) << c.what;
    }
}

TEST_F(FirmwareCopyFlowTest, ReportsAFailedCopyNamingTheRow) {
    const std::string firmware = stick.folder("TARVEK/FIRMWARE");
    // Ten bytes starting at 3 differ from the new image in size and content, so even a partial
    // overwrite changes the hash taken below.
    const std::string old = stick.file("TARVEK/FIRMWARE/QUELO_FW_122.BIN", ImageBytes(10, 3));
    const std::string before = FirstOutputLine("sha256sum '" + old + "'");
    chmod(firmware.c_str(), 0555);
    // Root ignores permission bits, so the copy runs in a child without root's rights. Only a bool
    // comes back through its exit code, so the outcome is compared inside the step; an empty
    // optional means the step did not run.
    EXPECT_EQ(AsUnprivileged([&] {
                  return CopyFirmwareToRow(rows[0].text, rows, drives, source.path) ==
                         CopyOutcome::CopyFailed;
              }),
              std::optional<bool>(true));
    EXPECT_EQ(FirstOutputLine("sha256sum '" + old + "'"), before);
    EXPECT_EQ(CopyOutcomeMessage(CopyOutcome::CopyFailed, rows[0].text),
              "File copy failed, please make sure the selected drive \"" + stick.path +
                  "  (STICK)\" is not write-protected.");
}

TEST_F(FirmwareCopyFlowTest, FailsTheCopyWhenTheImageIsGone) {
    std::remove((source.path + "/QUELO_FW_122.BIN").c_str());
    EXPECT_EQ(CopyFirmwareToRow(rows[0].text, rows, drives, source.path), CopyOutcome::CopyFailed);
    // The firmware folder is made even though the image is missing, but no partial file stays in
    // it.
    EXPECT_TRUE(isEmptyFolder(stick.path + "/TARVEK/FIRMWARE"));
}

// The stick was unmounted after the list was filled; its mount point stays,
// a folder of the host's disk.
TEST_F(FirmwareCopyFlowTest, FailsTheCopyWhenTheListedDriveIsGone) {
    // Only the provider forgets the drive; rows still holds its text and root.
    drives.drives.clear();
    EXPECT_EQ(CopyFirmwareToRow(rows[0].text, rows, drives, source.path), CopyOutcome::CopyFailed);
    EXPECT_TRUE(isEmptyFolder(stick.path));
}

} // namespace
