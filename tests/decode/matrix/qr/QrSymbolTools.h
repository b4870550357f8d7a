#pragma once

// Module grids made by the public encoders qrencode and zint, and images of
// them at one pixel a module, for the QR decoder's tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace qrtest {

struct Grid {
    int32_t size = 0;
    std::vector<uint8_t> modules; // row by row, 1 dark

    uint8_t at(int32_t row, int32_t column) const { return modules[row * size + column]; }
};

// A scratch folder of its own for the encoders' input and output files.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/quelo_qr_XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            path = pattern;
    }
    ~ScratchFolder() {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

inline ScratchFolder& scratch() {
    static ScratchFolder folder;
    return folder;
}

inline std::string writeInput(const std::string& data, int32_t index = 0) {
    const std::string name = scratch().file("input" + std::to_string(index) + ".bin");
    std::ofstream(name, std::ios::binary) << data;
    return name;
}

// Runs tools with arguments the tests fix themselves (no quotes in them),
// all at once; returns each one's standard output, empty when it failed.
inline std::vector<std::string> runAll(const std::vector<std::vector<std::string>>& commands) {
    std::vector<FILE*> pipes;
    for (const std::vector<std::string>& arguments : commands) {
        std::string command;
        for (const std::string& argument : arguments)
            command += "'" + argument + "' ";
        pipes.push_back(popen((command + "2>/dev/null").c_str(), "r"));
    }
    std::vector<std::string> outputs;
    for (FILE* pipe : pipes) {
        std::string output;
        if (pipe != nullptr) {
            char buffer[4096];
            size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                output.append(buffer, got);
            if (pclose(pipe) != 0)
                output.clear();
        }
        outputs.push_back(output);
    }
    return outputs;
}

inline std::string run(const std::vector<std::string>& arguments) { return runAll({arguments})[0]; }

// qrencode -t ASCII: two characters a module, "##" dark; short lines are
// padded with light modules.
inline Grid parseAscii(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    Grid grid;
    grid.size = static_cast<int32_t>(lines.size());
    for (const std::string& line : lines)
        for (int32_t c = 0; c < grid.size; ++c)
            grid.modules.push_back(line.size() >= 2 * c + 2u && line.compare(2 * c, 2, "##") == 0);
    return grid;
}

// zint --dump: one line of hexadecimal digits a row, most significant bit first.
inline Grid parseDump(const std::string& text) {
    std::vector<std::string> rows;
    std::string row;
    for (char ch : text) {
        if (ch == '\n') {
            if (!row.empty())
                rows.push_back(row);
            row.clear();
        } else if (ch != ' ') {
            row += ch;
        }
    }
    Grid grid;
    grid.size = static_cast<int32_t>(rows.size());
    for (const std::string& hex : rows)
        for (int32_t c = 0; c < grid.size; ++c) {
            const int32_t digit = std::stoi(hex.substr(c / 4, 1), nullptr, 16);
            grid.modules.push_back((digit >> (3 - c % 4)) & 1);
        }
    return grid;
}

struct Request {
    std::vector<std::string> options;
    std::string data;
};

// Several qrencode symbols made side by side, as the encoder is slow to start.
inline std::vector<Grid> qrencodeAll(const std::vector<Request>& requests) {
    std::vector<std::vector<std::string>> commands;
    for (size_t i = 0; i < requests.size(); ++i) {
        std::vector<std::string> arguments = {"qrencode", "-t", "ASCII", "-m", "0", "-o", "-",
                                              "-r", writeInput(requests[i].data, static_cast<int32_t>(i))};
        arguments.insert(arguments.end(), requests[i].options.begin(), requests[i].options.end());
        commands.push_back(arguments);
    }
    std::vector<Grid> grids;
    for (const std::string& output : runAll(commands))
        grids.push_back(parseAscii(output));
    return grids;
}

inline Grid qrencode(const std::vector<std::string>& options, const std::string& data) {
    return qrencodeAll({{options, data}})[0];
}

inline Grid zint(const std::vector<std::string>& options, const std::string& data) {
    std::vector<std::string> arguments = {"zint", "--dump", "-i", writeInput(data)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return parseDump(run(arguments));
}

// The first symbol of a qrencode structured-append series.
inline Grid qrencodeFirstOfSeries(const std::vector<std::string>& options,
                                  const std::string& data) {
    std::vector<std::string> arguments = {"qrencode", "-S", "-t", "ASCII", "-m", "0", "-o",
                                          scratch().file("series.txt"), "-r", writeInput(data)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    run(arguments);
    std::ifstream file(scratch().file("series-01.txt"));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parseAscii(text);
}

// An 8-bit image of white paper on which symbols are printed at one pixel a
// module, black on white or, inverted, white on black.
class Image {
public:
    Image(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 255) {}

    void print(const Grid& grid, int32_t top, int32_t left, bool inverted = false,
               int32_t margin = 0) {
        for (int32_t r = -margin; r < grid.size + margin; ++r)
            for (int32_t c = -margin; c < grid.size + margin; ++c) {
                const bool inside = r >= 0 && c >= 0 && r < grid.size && c < grid.size;
                const bool dark = inside && grid.at(r, c) != 0;
                at(top + r, left + c) = (dark != inverted) ? 0 : 255;
            }
    }

    uint8_t& at(int32_t row, int32_t column) {
        return pixels[static_cast<size_t>(row) * width + column];
    }

    std::vector<const uint8_t*> rows() const {
        std::vector<const uint8_t*> table;
        for (int32_t r = 0; r < height; ++r)
            table.push_back(pixels.data() + static_cast<size_t>(r) * width);
        return table;
    }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

// Bits written most significant first, for hand-made data streams.
class BitWriter {
public:
    BitWriter& put(int32_t value, int32_t bits) {
        for (int32_t i = bits - 1; i >= 0; --i) {
            if (count % 8 == 0)
                bytes.push_back(0);
            if ((value >> i) & 1)
                bytes.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
            ++count;
        }
        return *this;
    }

    std::vector<uint8_t> bytes;
    int32_t count = 0;
};

inline std::u16string latin1(const std::string& bytes) {
    std::u16string text;
    for (unsigned char b : bytes)
        text += static_cast<char16_t>(b);
    return text;
}

} // namespace qrtest
