/*
 * Checks a 16-bit CRC against fixed values, against its own byte step and against a python script
 * run on the same data. The random test writes its buffers to one scratch file, runs the script on
 * it and compares one hex line per buffer, in order. The start value is zero and nothing is
 * applied at the end, which the empty input and the byte-step test pin down.
 */
#include "datastore/codec/Crc16.h"

#include "inspection/SavedInspection.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t crcOf(const std::string& text) {
    return Crc16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Crc16Test, GivesTheListedValues) {
    struct Case {
        std::string data;
        uint16_t value;
    };
    const Case cases[] = {
        {"abc", 0xE326}, {"123456789", 0xD52E}, {"", 0x0000}, {"\x01", 0x0001}, {"\x80", 0x0080},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crcOf(c.data), c.value) << '"' << c.data << '"';
}

TEST(Crc16Test, IsNotTheCommonPresetOfTheSamePolynomial) {
    // CRC-16/UMTS, table-driven in most libraries, gives 0xFEE8 here.
    EXPECT_NE(crcOf("123456789"), 0xFEE8);
}

TEST(Crc16Test, ByteStepsFoldToTheWholeValue) {
    const std::string text = "R8 configuration";
    uint16_t crc = 0;
    for (char c : text)
        crc = Crc16Byte(crc, static_cast<uint8_t>(c));
    EXPECT_EQ(crc, crcOf(text));
    EXPECT_EQ(Crc16Byte(0, 0x01), 0x0001);
}

// Random buffers of many lengths against the bit-by-bit python reference
// (and, through it, Debian's crcmod where it is installed).
TEST(Crc16Test, MatchesThePythonReferenceOnRandomBuffers) {
    // The fixed seed gives the same buffers in every run, so a failure can be repeated.
    std::mt19937 random(17);
    std::vector<Bytes> buffers;
    for (uint32_t length : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 255u, 1024u, 3072u, 3172u, 8193u})
        buffers.emplace_back(length);
    for (int32_t i = 0; i < 100; ++i)
        buffers.emplace_back(random() % 3000);
    std::string file;
    for (Bytes& b : buffers) {
        for (uint8_t& byte : b)
            byte = static_cast<uint8_t>(random());
        const auto length = static_cast<uint32_t>(b.size());
        // Each buffer is preceded by its length as four bytes in host order, so an empty one still
        // takes a place in the file.
        file.append(reinterpret_cast<const char*>(&length), sizeof length);
        file.append(b.begin(), b.end());
    }
    const std::string path = saved::scratchFile("crc_buffers.bin");
    saved::writeFile(path, file);
    const saved::Command reference =
        saved::runCommand(std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR +
                          "/tests/datastore/codec/crc16_reference.py " + path);
    ASSERT_EQ(reference.status, 0) << reference.output;
    std::istringstream lines(reference.output);
    for (const Bytes& b : buffers) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        // The script's lines are hexadecimal; a missing line has already stopped the test above.
        EXPECT_EQ(Crc16(b.data(), b.size()), std::stoul(line, nullptr, 16)) << b.size() << " bytes";
    }
    std::remove(path.c_str());
}

} // namespace
