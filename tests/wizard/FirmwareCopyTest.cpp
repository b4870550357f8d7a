/*
 * Exercises the parts of the firmware copy on real scratch folders: choosing the search folder,
 * finding the image in it, rendering its version, making the firmware folder and copying into it.
 * FindFirmwareFile answers one name and also sets the shared FirmwareFileList, so a test reads the
 * list right after its own search. The copy tests call MakeFirmwareFolder first, because its
 * result is the target that CopyFirmwareImage takes. Files and folder listings are compared
 * afterwards, not just return values.
 */
#include "wizard/FirmwareCopy.h"

#include "WizardFixtures.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// Sorted because readdir promises no order. A folder that cannot be opened gives the same empty
// list as an empty one.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Also false when either file is missing. The paths go into single quotes for the shell, so they
// must not contain one.
bool sameBytes(const std::string& a, const std::string& b) {
    return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
}

std::string sha256(const std::string& path) {
    return FirstOutputLine("sha256sum '" + path + "' | cut -d' ' -f1");
}

TEST(FirmwareCopyTest, FindsTheFirstImageOfTheSearchFolderByNameWithoutCase) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name, bytes
        std::string found;
        std::vector<std::string> list;
    };
    const std::string image = ImageBytes(100);
    // The refused files would sort first: EMPTY_100.BIN before Z_101.BIN, and the name starting
    // with dots before OK_123.BIN. They would be found if size or backslash were not looked at. On
    // Linux a backslash is an ordinary character in a file name, so that file can really be made.
    const Case cases[] = {
        {"no image", {{"readme.txt", "x"}}, "", {}},
        {"lower-case extension", {{"x.bin", image}}, "x.bin", {"x.bin"}},
        {"upper-case extension", {{"X.BIN", image}}, "X.BIN", {"X.BIN"}},
        {"two images: name order, case aside",
         {{"b_121.BIN", image}, {"A_122.bin", image}},
         "A_122.bin",
         {"A_122.bin", "b_121.BIN"}},
        {"an empty image counts as none", {{"EMPTY_100.BIN", ""}, {"Z_101.BIN", image}}, "Z_101.BIN",
         {"Z_101.BIN"}},
        {"a name holding a backslash is refused",
         {{"..\\..\\EVIL_999.BIN", image}, {"OK_123.BIN", image}},
         "OK_123.BIN",
         {"OK_123.BIN"}},
        {"an image name with no stem still ends in the extension", {{".BIN", image}}, ".BIN",
         {".BIN"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps earlier files out; the list must then hold this case's
        // names alone.
        ScratchFolder scratch;
        for (const auto& [name, bytes] : c.files)
            scratch.file(name, bytes);
        EXPECT_EQ(FindFirmwareFile(scratch.path), c.found) << c.what;
        EXPECT_EQ(FirmwareFileList, c.list) << c.what;
    }
}

TEST(FirmwareCopyTest, CountsUnreadableImagesFoldersAndPipesAsNone) {
    ScratchFolder scratch;
    scratch.folder("FOLDER_111.BIN");
    // All three names end in .BIN, so only the kind of entry can rule them out. Opening a pipe for
    // reading normally blocks until a writer comes, so a search that did so would hang here.
    mkfifo((scratch.path + "/PIPE_333.BIN").c_str(), 0644);
    symlink((scratch.path + "/missing").c_str(), (scratch.path + "/DANGLING_222.BIN").c_str());
    EXPECT_EQ(FindFirmwareFile(scratch.path), "");
    EXPECT_TRUE(FirmwareFileList.empty());
}

TEST(FirmwareCopyTest, UsesTheCommandLineAsItStandsAsTheFolder) {
    ScratchFolder scratch;
    scratch.file("QUELO_FW_122.BIN", ImageBytes(10));
    EXPECT_EQ(FindFirmwareFile(scratch.path), "QUELO_FW_122.BIN");
    EXPECT_EQ(FindFirmwareFile("\"" + scratch.path + "\""), "") << "quotes are kept";
    EXPECT_EQ(FindFirmwareFile(scratch.path + "/nothing here"), "");
    std::string folder;
    // GetSearchFolder succeeds although no folder has that quoted name; it is the search that then
    // finds nothing.
    ASSERT_TRUE(GetSearchFolder("\"" + scratch.path + "\"", folder));
    EXPECT_EQ(folder, "\"" + scratch.path + "\"");
}

// The search folder may hold 505 characters; one more is refused before
// the folder is read.
TEST(FirmwareCopyTest, RefusesASearchFolderLongerThan505Characters) {
    ScratchFolder scratch;
    std::string relative;
    // Parts of 100 characters stay below the usual limit of 255 for one name. With a 23-character
    // scratch path the loop stops at four parts (404 characters), and the last part gets 505 - 23
    // - 1 - 404 = 77. The strict comparison leaves at least one character for that last part.
    while (scratch.path.size() + 1 + relative.size() + 101 < kMaxSearchFolderLength)
        relative += std::string(100, 'd') + "/";
    relative += std::string(kMaxSearchFolderLength - scratch.path.size() - 1 - relative.size(), 'e');
    const std::string longest = scratch.folder(relative);
    ASSERT_EQ(longest.size(), 505u);
    const std::string longer = scratch.folder(relative + "/f");
    ASSERT_EQ(longer.size(), 507u);
    const std::string tooLong = longest + "/";
    ASSERT_EQ(tooLong.size(), 506u);
    // Both folders hold an image, so an empty answer for the longer path comes from its length and
    // not from a lack of files.
    scratch.file(relative + "/FW_122.BIN", ImageBytes(10));
    scratch.file(relative + "/f/FW_122.BIN", ImageBytes(10));
    EXPECT_EQ(FindFirmwareFile(longest), "FW_122.BIN");
    EXPECT_EQ(FindFirmwareFile(tooLong), "") << "the same folder with a slash added";
    EXPECT_EQ(FindFirmwareFile(longer), "");
}

TEST(FirmwareCopyTest, TakesTheProgramsFolderWithoutACommandLine) {
    const std::string expected = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The starting value shows up in the comparison if the call succeeds without setting the
    // folder.
    std::string folder = "untouched";
    ASSERT_TRUE(GetProgramFolder(folder));
    EXPECT_EQ(folder, expected);
    ASSERT_TRUE(GetSearchFolder("", folder));
    EXPECT_EQ(folder, expected);
}

TEST(FirmwareCopyTest, VersionTextMatchesAnIndependentRendering) {
    const std::vector<std::string> names = {"QUELO_FW_122.BIN", "", "12.BIN", "1.BIN", ".BIN",
                                            "ab", "FW_987654.bin", "x.bin", "BIN", "AB_12X.BIN"};
    std::string arguments;
    // The quotes keep the empty name as an argument of its own, so the output has one line per
    // name in the same order.
    for (const std::string& name : names)
        arguments += " '" + name + "'";
    // The script drops the last four characters, keeps the last three of the rest and puts in two
    // dots: QUELO_FW_122.BIN gives 122, then 1.22, then 1.2.2. Shorter names keep both dots, so
    // 12.BIN gives "1.2.", and nothing checks for digits, so AB_12X.BIN gives "1.2.X".
    std::istringstream rendered(RunPython("version_text",
                                          "import sys\n"
                                          "for name in sys.argv[1:]:\n"
                                          "    rest = name[:-4] if len(name) >= 4 else ''\n"
                                          "    digits = rest[-3:]\n"
                                          "    digits = digits[:1] + '.' + digits[1:]\n"
                                          "    digits = digits[:3] + '.' + digits[3:]\n"
                                          "    print('Version ' + digits)\n",
                                          arguments));
    for (const std::string& name : names) {
        std::string expected;
        ASSERT_TRUE(std::getline(rendered, expected)) << name;
        EXPECT_EQ(GetFirmwareVersionText(name), expected) << name;
    }
    // Fixed texts catch an error that both renderings might share.
    EXPECT_EQ(GetFirmwareVersionText("QUELO_FW_122.BIN"), "Version 1.2.2");
    EXPECT_EQ(GetFirmwareVersionText(""), "Version ..");
}

TEST(FirmwareCopyTest, MakesMissingFoldersInUpperCaseAndFindsExistingOnesInAnyCase) {
    ScratchFolder fresh;
    EXPECT_EQ(MakeFirmwareFolder(fresh.path), fresh.path + "/TARVEK/FIRMWARE");
    EXPECT_EQ(namesIn(fresh.path), std::vector<std::string>{"TARVEK"});

    ScratchFolder used;
    // Where names are case-sensitive, making TARVEK here would add a second folder beside tarvek;
    // the listings below rule that out.
    used.folder("tarvek/Firmware");
    EXPECT_EQ(MakeFirmwareFolder(used.path), used.path + "/tarvek/Firmware");
    EXPECT_EQ(namesIn(used.path), std::vector<std::string>{"tarvek"});
    EXPECT_EQ(namesIn(used.path + "/tarvek"), std::vector<std::string>{"Firmware"});

    ScratchFolder blocked;
    blocked.folder("TARVEK");
    // A file in the place of the folder makes the call answer an empty string.
    blocked.file("TARVEK/FIRMWARE", "a file, not a folder");
    EXPECT_EQ(MakeFirmwareFolder(blocked.path), "");
}

TEST(FirmwareCopyTest, CopiesTheImageAndReplacesAReadOnlyEarlierOne) {
    ScratchFolder source, drive;
    source.file("QUELO_FW_122.BIN", ImageBytes(200000));
    // This must come before drive.file, which does not make the folders above a file.
    const std::string firmware = MakeFirmwareFolder(drive.path);
    const std::string target = drive.file("TARVEK/FIRMWARE/QUELO_FW_122.BIN", ImageBytes(5000, 7));
    chmod(target.c_str(), 0444);

    ASSERT_TRUE(CopyFirmwareImage(source.path, "QUELO_FW_122.BIN", firmware));
    EXPECT_TRUE(sameBytes(source.path + "/QUELO_FW_122.BIN", target));
    // The new file does not take over the 0444 mode of the one it replaced.
    EXPECT_EQ(FirstOutputLine("stat -c %a '" + target + "'"), "644");
    EXPECT_EQ(namesIn(firmware), std::vector<std::string>{"QUELO_FW_122.BIN"}) << "nothing aside";
}

TEST(FirmwareCopyTest, KeepsTheEarlierImageWhenTheFolderIsWriteProtected) {
    ScratchFolder source, drive;
    source.file("QUELO_FW_122.BIN", ImageBytes(200000));
    const std::string firmware = MakeFirmwareFolder(drive.path);
    const std::string target = drive.file("TARVEK/FIRMWARE/QUELO_FW_122.BIN", ImageBytes(5000, 7));
    const std::string before = sha256(target);
    chmod(target.c_str(), 0444);
    // Without write permission on the folder, entries can be neither added, renamed nor removed.
    // It is taken away last, once the earlier image is in place.
    chmod(firmware.c_str(), 0555);

    EXPECT_EQ(AsUnprivileged([&] {
                  return CopyFirmwareImage(source.path, "QUELO_FW_122.BIN", firmware);
              }),
              std::optional<bool>(false));
    EXPECT_EQ(sha256(target), before);
    EXPECT_EQ(namesIn(firmware), std::vector<std::string>{"QUELO_FW_122.BIN"}) << "no temporary";
}

TEST(FirmwareCopyTest, RefusesNamesThatLeaveTheFirmwareFolder) {
    ScratchFolder source, drive;
    source.folder("sub");
    // This file exists, so the first case is refused for its slash and not for a missing source.
    source.file("sub/X.BIN", ImageBytes(10));
    const std::string firmware = MakeFirmwareFolder(drive.path);
    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"sub/X.BIN", "a slash"},
        {"..\\X.BIN", "a backslash"},
        {"", "no image left in the folder"},
        {"..", "the folder above"},
        {"MISSING.BIN", "a source that is gone"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CopyFirmwareImage(source.path, c.name, firmware)) << c.what;
    EXPECT_TRUE(namesIn(firmware).empty());
    // Shows that the firmware folder is still there, and that nothing was written one level above
    // it.
    EXPECT_EQ(namesIn(drive.path + "/TARVEK"), std::vector<std::string>{"FIRMWARE"});
}

} // namespace
