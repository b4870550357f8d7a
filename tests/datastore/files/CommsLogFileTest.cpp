/*
 * Checks how a channel's section is located inside a communications log file held in memory. Each
 * test describes a file in JSON, has it written and read back, and asks for a section by log type.
 * A section starts after the 3080-byte header plus the sizes of the sections before it, with 104
 * bytes per entry.
 */
#include "datastore/files/CommsLogFile.h"

#include "support/LogFixtures.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommsLogFileTest : public ::testing::Test {
protected:
    // Writing and reading have expectations of their own, so a false result from a badly built
    // file cannot pass for a refusal by the lookup.
    bool find(const std::string& description, int32_t logType) {
        EXPECT_TRUE(MakeLogFile(description, "COMMS.LOG"));
        bytes.clear();
        EXPECT_TRUE(ReadCommsLogFile("COMMS.LOG", bytes));
        return FindCommsLogSection(bytes.data(), bytes.size(), logType, section);
    }

    WorkingFolder folder{"quelo-commslog-"};
    std::vector<uint8_t> bytes;
    CommsLogSection section;
};

// Sections of 1 to 7 entries, so each channel's start and size differ.
const char* kSevenSections = R"({"log": "comms", "hours": 9, "up": 4294967301, "rate": 100,
    "sections": [[{}], [{}, {}], [{}, {}, {}], [{}, {}, {}, {}], [{}, {}, {}, {}, {}],
                 [{}, {}, {}, {}, {}, {}], [{}, {}, {}, {}, {}, {}, {}]]})";

// The command channel is the fourth section: 1 + 2 + 3 = 6 entries precede it, so it starts at
// 3080 + 624 = 3704.
TEST_F(CommsLogFileTest, FindsEachChannelSectionAfterThePrecedingOnes) {
    const struct {
        int32_t type;
        uint64_t start;
        uint32_t size;
    } cases[] = {
        {kCommandChannelLog, 3080 + 6 * 104, 4 * 104},
        {kDataExportLog, 3080 + 10 * 104, 5 * 104},
        {kImageExportLog, 3080 + 15 * 104, 6 * 104},
        {kIndustrialEthernetLog, 3080 + 21 * 104, 7 * 104},
    };
    ASSERT_TRUE(find(kSevenSections, kCommandChannelLog));
    for (const auto& c : cases) {
        ASSERT_TRUE(FindCommsLogSection(bytes.data(), bytes.size(), c.type, section)) << c.type;
        EXPECT_EQ(section.start, c.start) << c.type;
        EXPECT_EQ(section.size, c.size) << c.type;
    }
    EXPECT_EQ(section.hourCount, 9u);
    // This is 2^32 + 5, so a timer cut to 32 bits would read 5.
    EXPECT_EQ(section.upTimer, 4294967301u);
    EXPECT_EQ(section.tickRate, 100u);
    for (int32_t other : {0, 4, 998})
        EXPECT_FALSE(FindCommsLogSection(bytes.data(), bytes.size(), other, section)) << other;
}

TEST_F(CommsLogFileTest, RefusesSectionsTheFileDoesNotHold) {
    // The oversized values are chosen to look valid in 32-bit arithmetic. The preceding sizes sum
    // to 2^33, which would wrap to 0 and point at the real entry at 3080. Likewise 3080 +
    // 0xFFFFFFFF would wrap to 3079, inside the file. In the first case the file does hold bytes
    // at the computed start, but the requested section's own size is 0.
    const struct {
        const char* what;
        const char* description;
    } cases[] = {
        {"empty section", R"({"log": "comms", "sections": [[], [], [], [], [{}], [], []]})"},
        {"kind 0x0003", R"({"log": "comms", "kind": 1379401731,
                            "sections": [[], [], [], [{}], [], [], []]})"},
        {"size past the end", R"({"log": "comms", "sizes": [0, 0, 0, 208, 0, 0, 0],
                                  "sections": [[], [], [], [{}], [], [], []]})"},
        {"size 0xFFFFFFFF", R"({"log": "comms", "sizes": [0, 0, 0, 4294967295, 0, 0, 0],
                                "sections": [[], [], [], [{}], [], [], []]})"},
        {"preceding sizes sum past 2^32",
         R"({"log": "comms", "sizes": [4294967295, 4294967295, 2, 104, 0, 0, 0],
             "sections": [[], [], [], [{}], [], [], []]})"},
        {"truncated header", R"({"log": "comms", "cut": 3000})"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(find(c.description, kCommandChannelLog)) << c.what;
    EXPECT_FALSE(FindCommsLogSection(nullptr, 0, kCommandChannelLog, section));
}

} // namespace
