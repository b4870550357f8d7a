/*
 * Checks the text form of tick counts and the loading of a system log file. The tick results are
 * compared with a Python model that repeats the single-precision steps. The file tests go through
 * load, which has a log file made from a JSON description and reads it into the fixture's log; the
 * tests then check the status, the header fields and the entry count. A file can be refused for
 * its contents, its format or its size, while a declared length that is too large only limits the
 * count.
 */
#include "datastore/files/SystemLogFile.h"

#include "support/LogFixtures.h"
#include "support/PythonOracle.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Milliseconds as the sensor computes them, modelled with every step
// rounded to single precision by python's struct; then "%d:%d:%d".
constexpr const char* kTickModel = R"PY(
import struct, sys
f = lambda v: struct.unpack('<f', struct.pack('<f', v))[0]
for pair in sys.argv[1:]:
    ticks, rate = (int(x) for x in pair.split(','))
    if rate == 0:
        ms = 0
    else:
        ms = f(f(f(1.0 / f(rate)) * f(float(ticks))) * 1000.0)
        ms = 4294967295 if ms >= 2.0 ** 32 else int(ms)
    print('%d:%d:%d' % (ms // 3600000, ms % 3600000 // 60000, ms % 3600000 % 60000 // 1000))
)PY";

std::string formatted(uint64_t ticks, uint32_t rate) {
    char text[kTickTimeChars];
    FormatTicksAsTime(ticks, rate, text, sizeof text);
    return text;
}

TEST(FormatTicksAsTime, EqualsTheSinglePrecisionModel) {
    struct Case {
        uint64_t ticks;
        uint32_t rate;
    };
    // Rounding is visible in the results: 86399999 has no exact float and becomes 86400000, so at
    // rate 1000 the text is 24:0:0 and not 23:59:59.
    const std::vector<Case> cases = {
        {3725000, 1000},        // the 12-1:2:5 example
        {0, 1000},              //
        {123456, 0},            // rate 0: always 0:0:0
        {1, 3},                 //
        {16777215, 1000},       // 2^24 - 1: still exact as a float
        {16777216, 1000},       // 2^24
        {16777217, 1000},       // rounds to 2^24
        {99999999, 7},          //
        {4294967, 1},           // just below 2^32 ms
        {4294968, 1},           // just above: held at 2^32 - 1 ms
        {uint64_t{1} << 40, 1}, //
        {UINT64_MAX, 1},        //
        {1000000007, 33333333}, //
        {86399999, 1000},       // a day less a tick
    };
    std::ostringstream arguments;
    std::string ours;
    // Both sides are compared as one string, so the lines here must come in the order of the
    // arguments, each with the newline that print adds.
    for (const Case& c : cases) {
        arguments << c.ticks << ',' << c.rate << ' ';
        ours += formatted(c.ticks, c.rate) + "\n";
    }
    EXPECT_EQ(RunPython("tick_model", kTickModel, arguments.str()), ours);
    // Fixed results beside the model, so that an error shared by both would still show. 3725000
    // ticks at 1000 a second are 3725 seconds: 3600 + 2 * 60 + 5.
    EXPECT_EQ(formatted(3725000, 1000), "1:2:5");
    // 4294968000 ms is held at 4294967295: 1193 hours take 4294800000, and the remaining 167295 ms
    // are 2 minutes and 47 seconds.
    EXPECT_EQ(formatted(4294968, 1), "1193:2:47");
}

class SystemLogFileTest : public ::testing::Test {
protected:
    int32_t load(const std::string& description) {
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(MakeLogFile(description, "SYSTEM.LOG"));
        return LoadSystemLogFile("SYSTEM.LOG", log);
    }

    WorkingFolder folder{"quelo-syslog-"};
    // Shared by the loads of one test, so a later load meets what an earlier one left.
    SystemLogFile log;
};

TEST_F(SystemLogFileTest, TakesTheHeaderFieldsAndEntries) {
    ASSERT_EQ(load(R"({"log": "system", "hours": 12, "up": 5000000000, "rate": 250,
                       "entries": [{"event": 100, "int": 7}, {"event": 105, "int": -3}]})"),
              kSystemLogOk);
    EXPECT_EQ(log.hourCount, 12u);
    // Above 2^32, so a timer cut to 32 bits would fail here.
    EXPECT_EQ(log.upTimer, 5000000000u);
    EXPECT_EQ(log.tickRate, 250u);
    EXPECT_EQ(log.entryFormat, kSystemLogEntryFormatV2);
    ASSERT_EQ(log.entryCount, 2u);
    SystemLogEntry entry;
    ASSERT_TRUE(GetSystemLogEntry(log, 1, entry));
    EXPECT_EQ(SystemLogEntryEvent(entry), 105u);
    // The value is read as an unsigned word; the cast brings back the sign of the stored -3.
    EXPECT_EQ(static_cast<int32_t>(SystemLogEntryValue(entry)), -3);
    // Indexes start at 0, so with two entries 2 is the first one refused.
    EXPECT_FALSE(GetSystemLogEntry(log, 2, entry));
}

TEST_F(SystemLogFileTest, RefusesEachBadFileWithItsStatus) {
    struct Case {
        const char* what;
        const char* description;
        int32_t status;
    };
    // Damaged, shortened and foreign files share the status of a missing file. Only another
    // generation and an entry format other than the accepted one have a status of their own.
    const Case cases[] = {
        {"wrong check value", R"({"log": "system", "bad_check": true})", kSystemLogNotFound},
        {"cut short", R"({"log": "system", "repeat": 3, "repeat_event": 100, "cut": 3100})",
         kSystemLogNotFound},
        {"shorter than the header", R"({"log": "system", "cut": 2000})", kSystemLogNotFound},
        {"configuration kind", R"({"log": "system", "kind": 1379401746})", kSystemLogNotFound},
        {"other generation", R"({"log": "system", "kind": 1379401731})", kSystemLogOtherGeneration},
        {"entry format 3", R"({"log": "system", "version": 3})", kSystemLogBadVersion},
        {"entry format 0", R"({"log": "system", "version": 0})", kSystemLogBadVersion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.description), c.status) << c.what;
    EXPECT_EQ(LoadSystemLogFile("NOFILE.LOG", log), kSystemLogNotFound);
}

TEST_F(SystemLogFileTest, CountsNoMoreEntriesThanThePayloadHolds) {
    // The declared length is far larger than the file, so the three entries present set the count.
    ASSERT_EQ(load(R"({"log": "system", "repeat": 3, "repeat_event": 100,
                       "entries_length": 4294967295})"),
              kSystemLogOk);
    EXPECT_EQ(log.entryCount, 3u);
    // Now the declared length is the smaller limit: 300 bytes hold two whole entries, and the
    // third is not counted although it is in the file.
    ASSERT_EQ(load(R"({"log": "system", "repeat": 3, "repeat_event": 100, "entries_length": 300})"),
              kSystemLogOk);
    EXPECT_EQ(log.entryCount, 2u);
}

TEST_F(SystemLogFileTest, RefusesAFileAbove64MiB) {
    // Loads first at its normal size, so the refusal below can only come from the change of size.
    ASSERT_EQ(load(R"({"log": "system"})"), kSystemLogOk);
    // Extending fills with zeros and leaves the existing bytes alone; the file ends up one byte
    // over the limit.
    std::filesystem::resize_file("SYSTEM.LOG", kMaxLogFileBytes + 1);
    EXPECT_EQ(LoadSystemLogFile("SYSTEM.LOG", log), kSystemLogNotFound);
}

} // namespace
