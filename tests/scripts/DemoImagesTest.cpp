// The sample images scripts/run puts in a new demo folder, drawn at build
// time by scripts/make_demo_images.py: each is a bitmap file the emulated
// camera reads, and the Barcode tool reads from each exactly the codes that
// zint was asked to draw (the plain parts hold none).
#include "inspection/BarcodeType.h"
#include "support/BarcodeInspection.h"
#include "vision/images/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using barcodeinspection::BarcodeInspection;
using barcodeinspection::kHeight;
using barcodeinspection::kWidth;
using barcodeinspection::Pixels;

const std::string kFolder = std::string(QUELO_FIXTURE_DIR) + "/demo_images";

struct Sample {
    std::string file;
    int32_t type = 0;
    std::vector<std::string> texts;
};

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<Sample> loadManifest() {
    std::vector<Sample> samples;
    std::ifstream in(kFolder + "/manifest.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Sample s;
        int32_t count = 0;
        fields >> s.file >> s.type >> count;
        for (std::string hex; fields >> hex;)
            s.texts.push_back(fromHex(hex));
        EXPECT_EQ(s.texts.size(), static_cast<size_t>(count)) << line;
        samples.push_back(s);
    }
    return samples;
}

// The file as the emulated camera reads it.
Pixels readBitmap(const std::string& file) {
    VC::GrayImage image(kWidth, kHeight);
    const std::string path = kFolder + "/" + file;
    const std::u16string widePath(path.begin(), path.end());
    EXPECT_EQ(VC::readImageFromFile(image, widePath.c_str(), nullptr, 0), VC::kBmpOk);
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    Pixels pixels(static_cast<size_t>(kWidth) * kHeight, 0);
    for (int32_t y = 0; y < std::min(image.height, kHeight); ++y)
        std::copy(image.row(y), image.row(y) + std::min(image.width, kWidth), &pixels[y * kWidth]);
    return pixels;
}

// What the built-in demo inspection selects: every symbology.
constexpr int32_t kDemoSelection = Insp::kBarcodeAllLinear | Insp::kBarcodePostnet |
                                   Insp::kBarcodePharmacode | Insp::kBarcodeIntelligentMail |
                                   Insp::kBarcodeQrCode | Insp::kBarcodeDataMatrix;

TEST(DemoImagesTest, EverySampleReadsAsDrawn) {
    const std::vector<Sample> samples = loadManifest();
    ASSERT_GE(samples.size(), 15u);
    BarcodeInspection b;
    int32_t typesDrawn = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.file);
        typesDrawn |= s.type;
        // A part is looked at for one code, which it must not hold.
        ASSERT_TRUE(b.select(kDemoSelection, std::max<int32_t>(1, s.texts.size())));
        b.run(readBitmap(s.file));
        ASSERT_EQ(b.tool->myResultBarcodeCount, static_cast<int32_t>(s.texts.size()));
        std::vector<std::string> read;
        for (int32_t i = 0; i < b.tool->myResultBarcodeCount; ++i) {
            EXPECT_EQ(b.tool->myResultBarcodes[i]->myType, s.type);
            read.push_back(b.code(i));
        }
        std::vector<std::string> drawn = s.texts;
        std::sort(read.begin(), read.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(read, drawn);
    }
    // Data Matrix (1) to QR Code (2048): one sample at least of each.
    EXPECT_EQ(typesDrawn, 0xFFF);
}

} // namespace
