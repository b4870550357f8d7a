// The log viewers' loads: the system log viewer reading a SYSTEM.LOG of
// 100,000 entries (the newest 500 shown, 1000 cell texts made), and the
// communication log list refreshing 1000 rows (a row window each).
#include "datastore/codec/RecordHeader.h"
#include "gui/comms/ChannelLogWnd.h"
#include "gui/system/SystemLogWnd.h"
#include "platform/host/HostFiles.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// In both logs written here, entry i starts at 3080 + 104 * i, so entry 2 starts at byte 3288.
constexpr uint32_t kHeaderBytes = 3080;
constexpr uint32_t kEntryBytes = 104;

// Copies the four bytes in the machine's own order, at any alignment. Nothing checks the range:
// offset + 4 must not pass the end of the vector.
void putWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A current-form system log: event 105 with its index as value.
bool writeSystemLog(uint32_t entries) {
    // The vector starts zeroed, so each field not put below reads as zero. Widening to size_t
    // keeps the product out of 32 bits; 100,000 entries make 10,403,080 bytes.
    std::vector<uint8_t> file(kHeaderBytes + size_t{entries} * kEntryBytes);
    putWord(file, 0, RecordKindWord(kKindOlderRecordB));
    putWord(file, 12, entries * kEntryBytes);
    putWord(file, 536, 123456789);
    putWord(file, 2048, 1000);
    putWord(file, 2052, entries * kEntryBytes);
    putWord(file, 2092, 2);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = kHeaderBytes + size_t{i} * kEntryBytes;
        putWord(file, at, i * 1000);
        putWord(file, at + 12, 105);
        putWord(file, at + 16, i);
        // Runs of 100 neighbouring entries share this word: entries 0 to 99 hold 0, entries 100 to
        // 199 hold 1.
        putWord(file, at + 88, i / 100);
        putWord(file, at + 96, 1 + i % 3);
    }
    // The checksum comes after the last putWord, since it is taken from the finished bytes. If it
    // fails, no file is written.
    return SetRecordChecksum(file.data(), file.size()) &&
           HostWriteFile("SYSTEM.LOG", file.data(), file.size());
}

// A COMMS.LOG whose command channel holds requests and responses of 40 bytes.
bool writeCommsLog(uint32_t entries) {
    std::vector<uint8_t> file(kHeaderBytes + size_t{entries} * kEntryBytes);
    putWord(file, 2048, 1000);
    putWord(file, 2064, entries * kEntryBytes);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = kHeaderBytes + size_t{i} * kEntryBytes;
        putWord(file, at, i + 1);
        // Counts from 1 and wraps: entry 998 holds 999, entry 999 holds 0.
        putWord(file, at + 8, (i + 1) % 1000);
        putWord(file, at + 16, i % 2 == 0 ? 0x0004 : 0x8008);
        putWord(file, at + 20, 40);
        // Fills bytes 28 to 67 of the entry with one letter, matching the length 40 put above;
        // entry 27 is all B.
        std::memset(file.data() + at + 28, 'A' + int(i % 26), 40);
    }
    return HostWriteFile("COMMS.LOG", file.data(), file.size());
}

// The folder is made before the log, which is written under a relative name. Writing the file and
// building the window stay outside the timed loop.
void BM_LoadSystemLog(benchmark::State& state) {
    WorkingFolder folder("quelo-syslog-bench-");
    ToolkitHarness toolkit;
    if (!folder.IsMade() || !writeSystemLog(static_cast<uint32_t>(state.range(0)))) {
        state.SkipWithError("no log file");
        return;
    }
    SystemLogWnd window;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.LoadSystemLog());
}
BENCHMARK(BM_LoadSystemLog)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChannelLogRefreshList(benchmark::State& state) {
    WorkingFolder folder("quelo-commslog-bench-");
    ToolkitHarness toolkit;
    if (!folder.IsMade() || !writeCommsLog(static_cast<uint32_t>(state.range(0)))) {
        state.SkipWithError("no log file");
        return;
    }
    ChannelLogWnd window;
    if (!window.Open(1)) {
        state.SkipWithError("log not opened");
        return;
    }
    for (auto _ : state)
        window.RefreshList();
    // Reported beside the time, so a run that showed fewer rows than it was given can be told
    // apart.
    state.counters["rows"] = window.RowsShown();
}
BENCHMARK(BM_ChannelLogRefreshList)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
