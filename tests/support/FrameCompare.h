/*
 * A test hands in a callback that gives the RGB565 value at (x, y). expectFrameEquals writes those
 * values to a PPM in the working folder and lets the compare command judge it. Only on a mismatch
 * is the reference turned into a PPM too and read back, to find where the two part. Both sides are
 * compared as 24-bit colours, so a reference must hold exactly the values that widen produces.
 */
#pragma once

// Compares a drawn RGB565 frame with a reference image made independently
// (tests/fixtures/screen, by make_screen_references.py) through
// ImageMagick's compare -metric AE. On a difference it writes
// <name>_err.png and tells the first differing pixel with both colours.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace frame_compare {

// Fills the low bits of each channel with its own top bits, so the ends of the range stay exact: 0
// gives 0 and 31 gives 255. A red of 16 becomes 128 | 4 = 132.
inline uint32_t widen(uint16_t v) {
    const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline bool writePpm(const std::string& path, int32_t width, int32_t height,
                     const std::function<uint16_t(int32_t, int32_t)>& pixel) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = widen(pixel(x, y));
            const char rgb[3] = {char(c >> 16), char(c >> 8), char(c)};
            out.write(rgb, 3);
        }
    }
    // Stream errors stick, so this one check covers a failed open as well as a failed header or
    // pixel write.
    return bool(out);
}

// If the file can't be opened, width and height keep the caller's values. expectFrameEquals passes
// zeros, so the result is then empty and its search loop doesn't run.
inline std::vector<uint8_t> readPpm(const std::string& path, int32_t& width, int32_t& height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Drops just the one whitespace byte after the maximum value. Skipping whitespace in general
    // could swallow pixel bytes such as 10 or 32.
    in.get();
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    return rgb;
}

// stderr is merged in because compare prints its metric there. If the command can't be started,
// the answer is an empty string.
inline std::string run(const std::string& command) {
    std::string output;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p) != nullptr)
            output += buffer;
        pclose(p);
    }
    return output;
}

// Expects the frame to equal the reference, pixel for pixel.
inline void expectFrameEquals(const std::string& name, int32_t width, int32_t height,
                              const std::function<uint16_t(int32_t, int32_t)>& pixel) {
    const std::string reference =
        std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/screen/" + name + ".png";
    ASSERT_TRUE(std::ifstream(reference).good()) << "missing reference " << reference;
    const std::string drawn = name + ".ppm";
    ASSERT_TRUE(writePpm(drawn, width, height, pixel));
    const std::string differing =
        run("compare -metric AE " + reference + " " + drawn + " " + name + "_err.png");
    // Only the bare text "0" passes, so an error message or empty output also counts as a
    // difference.
    if (differing == "0") {
        std::remove(drawn.c_str());
        std::remove((name + "_err.png").c_str());
        return;
    }
    ADD_FAILURE() << name << ": " << differing << " pixels differ (see " << name << "_err.png)";
    run("convert " + reference + " " + name + "_reference.ppm");
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> rgb = readPpm(name + "_reference.ppm", w, h);
    for (int32_t y = 0; y < h && y < height; ++y) {
        for (int32_t x = 0; x < w && x < width; ++x) {
            // The row length is the reference's own width, which may differ from the drawn one;
            // the loops stay within the smaller of the two sizes.
            const size_t i = size_t(y * w + x) * 3;
            const uint32_t want = (uint32_t(rgb[i]) << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
            // The callback is asked again here, so it must still give the values it gave when the
            // PPM was written.
            const uint32_t got = widen(pixel(x, y));
            if (want != got) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): reference #"
                              << std::hex << want << ", drawn #" << got;
                return;
            }
        }
    }
}

} // namespace frame_compare
