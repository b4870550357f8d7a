/*
 * Wraps saving and loading so that a test gets each outcome as one value: the XML text and binary
 * block from save, the success flag, printed messages and version from load. Small file and
 * command helpers below them read the fixtures and run outside programs, which walkBlock uses to
 * list a block through a scratch file. sameInspections compares two inspections field by field and
 * tool by tool. expectRoundTrip joins these parts into save, load, compare and save again.
 */
#pragma once

// Saving and loading inspections in tests, the fixtures of
// tests/fixtures/inspection/, and the public tools that check the stored
// forms independently of the program: xmllint and a python walker of the
// binary block.

#include "inspection/Inspection.h"
#include "inspection/TestTool.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/WideString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace saved {

using Bytes = std::vector<uint8_t>;

// Sizes of the buffers save offers by default; a test can pass smaller ones to see how saving
// behaves when room is short.
constexpr uint32_t kXmlCapacity = 200000;
constexpr uint32_t kBinaryCapacity = 250000;

struct Document {
    bool saved = false;
    std::string xml;
    Bytes binary;
};

inline Document save(const Inspection& inspection, BlockHeap& heap, bool withResults = true,
                     uint32_t xmlCapacity = kXmlCapacity,
                     uint32_t binaryCapacity = kBinaryCapacity) {
    Document d;
    // The buffers start with a filler instead of zeros, so bytes that are counted in the length
    // but not written show up in a comparison. Afterwards both are cut to the lengths reported.
    d.xml.assign(xmlCapacity, 'x');
    d.binary.assign(binaryCapacity, 0xEE);
    uint32_t xmlLength = 0;
    uint32_t binaryLength = 0;
    d.saved = inspection.saveToXml(&d.xml[0], xmlCapacity, d.binary.data(), binaryCapacity, &heap,
                                   xmlLength, binaryLength, withResults);
    d.xml.resize(xmlLength);
    d.binary.resize(binaryLength);
    return d;
}

struct Loaded {
    bool loaded = false;
    std::string printed;
    uint32_t version = 0;
};

inline Loaded load(Inspection& inspection, const std::string& xml, const Bytes& binary,
                   BlockHeap& heap, bool withResults = true, bool plainText = false) {
    Loaded l;
    // The messages go to standard output, so they are captured around the call. Google Test allows
    // one such capture at a time, so a caller must not have its own open.
    testing::internal::CaptureStdout();
    l.loaded = inspection.loadFromXml(xml.data(), static_cast<uint32_t>(xml.size()),
                                      binary.empty() ? nullptr : binary.data(),
                                      static_cast<uint32_t>(binary.size()), &heap, withResults,
                                      plainText, l.version);
    l.printed = testing::internal::GetCapturedStdout();
    return l;
}

inline std::string fixturePath(const std::string& name) {
    return std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/inspection/" + name;
}

inline std::string readText(const std::string& path) {
    // Binary mode keeps every byte as stored, which readBytes depends on. A file that cannot be
    // opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes readBytes(const std::string& path) {
    const std::string text = readText(path);
    return Bytes(text.begin(), text.end());
}

inline void writeFile(const std::string& path, const std::string& text) {
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before another program reads it.
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct Command {
    int status = -1;
    std::string output;
};

inline Command runCommand(const std::string& command) {
    Command c;
    // The shell merges the error output into the pipe, so the reason for a failure ends up in
    // output. If no pipe can be opened, status stays -1.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return c;
    char line[512];
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        c.output += line;
    // This is the wait status, not the plain exit code, so compare it only with 0 for success.
    c.status = pclose(pipe);
    return c;
}

// A file name of this test program's own: the test programs run at once in
// one folder.
inline std::string scratchFile(const std::string& name) {
    return std::to_string(getpid()) + "_" + name;
}

// The python walker's listing of a block: the count, then a line per component.
inline std::string walkBlock(const Bytes& block) {
    const std::string path = scratchFile("block.bin");
    writeFile(path, std::string(block.begin(), block.end()));
    const Command c = runCommand(std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR +
                                 "/tests/inspection/walk_block.py " + path);
    // A failing walker is reported in the returned text and does not itself fail the test.
    return c.status == 0 ? c.output : "walker failed: " + c.output;
}

// Everything an inspection keeps, compared as the regression comparison does
// for the tools; the first difference is printed.
inline bool sameInspections(const Inspection& a, const Inspection& b, bool compareResults) {
    // An empty text means no difference so far. The else-if chain stops at the first one, and the
    // tools are compared only if the settings agree. The pass/fail tools are matched by name,
    // since each inspection has its own tool objects.
    std::ostringstream difference;
    if (wideStrCmp(a.InspName, b.InspName) != 0)
        difference << "name";
    else if (a.InspNum != b.InspNum || a.Resolution != b.Resolution || a.Gain != b.Gain ||
             a.Exposure != b.Exposure || a.CapLevel != b.CapLevel)
        difference << "settings";
    else if (a.FOV.p0.x != b.FOV.p0.x || a.FOV.p0.y != b.FOV.p0.y || a.FOV.p1.x != b.FOV.p1.x ||
             a.FOV.p1.y != b.FOV.p1.y || a.BaseResolution.x != b.BaseResolution.x ||
             a.BaseResolution.y != b.BaseResolution.y)
        difference << "field of view";
    else if (a.InspectionTimeout != b.InspectionTimeout)
        difference << "time-out";
    else if ((a.PassFailTool == nullptr) != (b.PassFailTool == nullptr) ||
             (a.PassFailTool != nullptr &&
              !a.PassFailTool->hasName(b.PassFailTool->name)))
        difference << "pass/fail tool";
    else if (compareResults &&
             (a.InspectionOutcome != b.InspectionOutcome ||
              a.InspectionError != b.InspectionError || a.TotalInspTime != b.TotalInspTime ||
              a.InspFrameNumber != b.InspFrameNumber))
        difference << "run results";
    const Insp::Tool* s = a.firstTool;
    const Insp::Tool* t = b.firstTool;
    // Both lists are walked in step, so the same tools in another order count as different. The
    // kind is checked before isEqualForRegression, which therefore sees only tools of equal kind.
    for (int32_t i = 0; difference.str().empty() && (s != nullptr || t != nullptr);
         ++i, s = s->next, t = t->next)
        if (s == nullptr || t == nullptr || s->getToolType() != t->getToolType() ||
            !s->isEqualForRegression(*t, true, compareResults))
            difference << "tool " << i;
    // A difference fails the running test as well as returning false, so this cannot be used to
    // expect that two inspections differ.
    if (!difference.str().empty())
        ADD_FAILURE() << "inspections differ: " << difference.str();
    return difference.str().empty();
}

// Saves, loads into `loaded` and saves again: the inspections compare equal
// and the second save is the first, byte for byte.
inline void expectRoundTrip(const Inspection& inspection, Inspection& loaded, BlockHeap& heap) {
    // save and load both include results by default, which is why the comparison can include them
    // too. The ASSERTs leave only this helper, not the calling test.
    const Document d = save(inspection, heap);
    ASSERT_TRUE(d.saved);
    const Loaded l = load(loaded, d.xml, d.binary, heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_TRUE(sameInspections(inspection, loaded, true));
    // Comparing the second save also covers stored content that sameInspections does not look at.
    const Document again = save(loaded, heap);
    EXPECT_EQ(again.xml, d.xml);
    EXPECT_EQ(again.binary, d.binary);
}

} // namespace saved
