/*
 * Builds command lines for one embedded python script, runs it through RunPython and parses the
 * integers it prints. writePicture comes first, since the other queries read an existing bitmap
 * file, and they read it anew on each call. Coordinates are x then y with row 0 at the top of the
 * picture, and a box includes both of its corners.
 */
#pragma once

// Grey test pictures written as 8-bit bitmap files, and what python reads
// back from such a file on its own: grey values, 5 x 5 block means, the
// histogram's split points and the focus number, each worked out from the
// plain definitions.

#include "support/PythonOracle.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace grey_oracle {

// The first argument picks the command; "write" exits before read, as its file need not exist yet.
// Rows are stored bottom up and read flips them, so img[0] is the top row. The width of 752 is a
// multiple of four, so write needs no row padding, while read rounds the stride up for other
// widths. read takes the palette from byte 54, right after the 14-byte and 40-byte headers, and
// uses the first byte of each entry as the grey. It therefore expects an 8-bit, bottom-up file
// with a full palette of 256 entries.
inline const char* const kScript = R"PY(import math, struct, sys

W, H = 752, 480

def grey(kind, x, y):
    if kind == 'bands':
        # Three bands of grey, each with a texture of nine levels.
        base = 40 if x < 300 else (120 if x < 450 else 210)
        return base + (x * x + 3 * y * y + x * y) % 9 - 4
    if kind == 'checker':
        return 255 if (x + y) % 2 else 0
    if kind == 'uniform':
        return 128
    if kind == 'ramp':
        return x % 256
    raise SystemExit('unknown picture ' + kind)

def write(kind, path):
    rows = []
    for y in range(H - 1, -1, -1):
        rows.append(bytes(grey(kind, x, y) for x in range(W)))
    palette = b''.join(bytes((i, i, i, 0)) for i in range(256))
    offset = 14 + 40 + len(palette)
    data = b''.join(rows)
    head = b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    open(path, 'wb').write(head + info + palette + data)

def read(path):
    d = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', d, 10)
    w, h = struct.unpack_from('<ii', d, 18)
    stride = (w + 3) // 4 * 4
    pal = d[54:54 + 1024]
    img = []
    for y in range(h):
        row = d[offset + (h - 1 - y) * stride: offset + (h - 1 - y) * stride + w]
        img.append([pal[4 * v] for v in row])
    return img

def box(args):
    return [int(a) for a in args[:4]]

def thresholds(img, x0, y0, x1, y1):
    bins = [0] * 256
    for y in range(max(y0, 0), min(y1, len(img) - 1) + 1):
        for x in range(max(x0, 0), min(x1, len(img[0]) - 1) + 1):
            bins[img[y][x]] += 1
    for _ in range(3):
        bins = [sum(bins[max(0, i - 3):min(255, i + 3) + 1]) // (min(255, i + 3) - max(0, i - 3) + 1)
                for i in range(256)]
    m = float(max(bins))
    if m > 1:
        L = lambda v: math.log(v) if v > 4 else 0.0
        bins = [int(L(v) / math.log(m) * 10 + v / m * 90) for v in bins]
    h = bins
    def split(start, end):
        best, score = -1, -1
        for c in range(start, end + 1):
            below, above = h[start:c + 1], h[c + 1:end + 1]
            pb = max(below) if below else 0
            pa = max(above) if above else 0
            mb = sum((c - j) * h[j] for j in range(start, c + 1))
            ma = sum((j - c) * h[j] for j in range(c + 1, end + 1))
            pb -= h[c]
            pa -= h[c]
            if h[c] > 25:
                pb = int(pb * (1 - h[c] / 100))
                pa = int(pa * (1 - h[c] / 100))
            if pb <= 0 or pa <= 0:
                continue
            x = mb / ma if ma else float('inf')
            if x > 1:
                x = 1 / x
            s = pa * pb + int(100 * x)
            if s > score:
                best, score = c, s
        return best, score
    def iterative(t, low, high):
        for _ in range(10):
            n1 = sum(h[low:t]); s1 = sum(i * h[i] for i in range(low, t))
            n2 = sum(h[t:high + 1]); s2 = sum(i * h[i] for i in range(t, high + 1))
            converging = False
            if n2 > 0 and n1 > 0:
                m1, m2 = s1 // n1, s2 // n2
                if m2 - m1 <= 10:
                    return t, 1
                nt = (m1 + m2 + 1) // 2
                converging = True
            elif n2 > 0:
                nt = s2 // n2
                nt += 1 if nt == t else 0
            else:
                if n1 == 0:
                    return t, 3
                nt = s1 // n1
                nt -= 1 if nt == t else 0
            nt = min(max(nt, low), high)
            if converging and abs(nt - t) < 2:
                return nt, 0
            t = nt
        return t, 2
    out = [0]
    a, s = split(0, 255)
    if s < 0:
        t, code = iterative(127, 0, 255)
        out.append(t if code == 0 else 127)
    else:
        a1, s1 = split(0, a - 1)
        a2, s2 = split(a + 1, 255)
        if s1 < 200 and s2 < 200:
            out.append(a)
        elif s2 < s1:
            out += [a1, a]
        else:
            out += [a, a2]
    out.append(255)
    return out

def focus(img, x0, y0, x1, y1):
    rows = [r[x0:x1 + 1] for r in img[y0:y1 + 1]]
    h, w = len(rows), len(rows[0])
    kept = [0] * 10
    def offer(v):
        if v > kept[-1]:
            kept.append(v)
            kept.sort(reverse=True)
            del kept[10:]
    step = h // 25 if h > 50 else 2
    for y in range(0, h, step):
        for x in range(0, w - 3):
            offer(abs(rows[y][x] - rows[y][x + 3]))
    step = w // 25 if w > 50 else 2
    for x in range(0, w, step):
        for y in range(0, h - 3):
            offer(abs(rows[y][x] - rows[y + 3][x]))
    return ((sum(kept) & 0xFFFF) + 5) // 10

command, args = sys.argv[1], sys.argv[2:]
if command == 'write':
    write(args[0], args[1])
    sys.exit(0)
img = read(args[0])
if command == 'greys':
    pts = [int(a) for a in args[1:]]
    print(' '.join(str(img[pts[i + 1]][pts[i]]) for i in range(0, len(pts), 2)))
elif command == 'means':
    pts = [int(a) for a in args[1:]]
    out = []
    for i in range(0, len(pts), 2):
        x, y = pts[i], pts[i + 1]
        block = [img[r][c] for r in range(y - 2, y + 3) for c in range(x - 2, x + 3)]
        out.append(str(sum(block) // len(block)))
    print(' '.join(out))
elif command == 'thresholds':
    print(' '.join(str(t) for t in thresholds(img, *box(args[1:]))))
elif command == 'focus':
    print(focus(img, *box(args[1:])))
)PY";

// Stops at the first token that isn't an integer, so text that starts with a message gives an
// empty list.
inline std::vector<int32_t> numbers(const std::string& text) {
    std::vector<int32_t> out;
    std::istringstream in(text);
    for (int32_t v; in >> v;)
        out.push_back(v);
    return out;
}

// The arguments form one string parted by blanks, with the command word first; no quoting is added
// here.
inline std::string ask(const std::string& arguments) {
    return RunPython("grey_oracle", kScript, arguments);
}

// Writes the picture ("bands", "checker", "uniform", "ramp") as a 752 x 480
// 8-bit bitmap file.
inline void writePicture(const std::string& kind, const std::string& path) {
    // This command prints nothing, so there is no answer to parse. The pixels are worked out
    // before the file is opened, so an unknown kind stops the script without touching an existing
    // file.
    ask("write " + kind + " " + path);
}

// Each number brings its own leading blank, so the result can be joined straight onto a path: (3,
// 4) and (5, 6) give " 3 4 5 6". An empty list adds nothing and leads to an empty answer.
inline std::string points(const std::vector<std::pair<int32_t, int32_t>>& at) {
    std::string s;
    for (const auto& p : at)
        s += " " + std::to_string(p.first) + " " + std::to_string(p.second);
    return s;
}

// Answers come in the order of the points. Points must lie inside the picture: python counts a
// negative index from the far edge, and one past the end stops the script.
inline std::vector<int32_t> greysAt(const std::string& path,
                                    const std::vector<std::pair<int32_t, int32_t>>& at) {
    return numbers(ask("greys " + path + points(at)));
}

// The mean of the 5 x 5 block around each point, rounded down.
inline std::vector<int32_t> blockMeansAt(const std::string& path,
                                         const std::vector<std::pair<int32_t, int32_t>>& at) {
    // A block reaches two pixels each way, so on a 752 x 480 picture x must be 2 to 749 and y 2 to
    // 477. A smaller coordinate would wrap round to the opposite edge.
    return numbers(ask("means " + path + points(at)));
}

// Both corners belong to the box, so 0, 0, 9, 9 means 10 x 10 pixels.
inline std::string boxArguments(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return " " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
           std::to_string(y1);
}

// The split points of the pixels in the box (cut at the picture's edges).
inline std::vector<int32_t> splitPoints(const std::string& path, int32_t x0, int32_t y0, int32_t x1,
                                        int32_t y1) {
    // The histogram is smoothed three times over seven levels, then scaled to 0..100 from a tenth
    // logarithm and nine tenths count. Each level is scored by how far the peaks on both sides
    // rise above it, plus up to 100 for balance. The best level is kept, and the better split on
    // either side of it joins if it scores at least 200. With no valley at all an iterative mean
    // takes over, falling back to 127. The answer is 0, one or two splits, then 255; the whole
    // uniform picture has a single hump and gives 0 127 255.
    return numbers(ask("thresholds " + path + boxArguments(x0, y0, x1, y1)));
}

// The focus number of the part of the picture in the box.
inline int32_t focusNumber(const std::string& path, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1) {
    // The script takes grey differences between pixels three apart, along sampled rows and then
    // sampled columns, and averages the ten largest with rounding. Boxes over 50 pixels high or
    // wide are sampled at a 25th of that size, smaller ones at every second line. In the checker
    // picture such pixels always differ by 255, so the sum is 2550 and the result (2550 + 5) // 10
    // = 255; the uniform picture gives 0.
    const std::vector<int32_t> n = numbers(ask("focus " + path + boxArguments(x0, y0, x1, y1)));
    // A real focus number is never negative, so -1 marks an answer that wasn't exactly one number,
    // as when an empty box stops the script.
    return n.size() == 1 ? n[0] : -1;
}

} // namespace grey_oracle
