// With only Code128 left by the symbology screen, the Barcode tool reads a
// Code 128 frame drawn by zint as zbarimg reads it, and a QR Code symbol
// made by qrencode gives the viewer's "NO READ".

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "decode/matrix/qr/QrFrameTools.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "shell/screen/Layout.h"
#include "support/BarcodeInspection.h"
#include "support/LinearFrames.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Reads the expected text from zbarimg's output. The path goes into the shell command unquoted, so
// it must hold no spaces or shell characters. If popen fails the answer is empty, which the caller
// asserts against.
std::string zbarText(const std::string& path) {
    std::string text;
    const std::string command = "zbarimg -q --raw " + path;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p) != nullptr)
            text += buffer;
        pclose(p);
    }
    // zbarimg ends its output with a line break that is no part of the code, and the text could
    // not equal reader.code(0) with it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Clicks the Data Matrix, QR Code and all-linear boxes once each and answers the selection mask
// stored in the tool. The tool must exist before LoadSettings, and the mask is fetched before the
// list is cleared.
int32_t selectionLeftWithOnlyCode128() {
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
    emptyInspectionList(kBarcodeProductLine);
    Inspection* inspection = storeInspection(u"Codes", 1);
    EXPECT_EQ(AddBarcodeTool(inspection), 0);
    ToolkitHarness kit;
    auto* screen = new BarcodeTypeSelScrn();
    kit.pm->Add(screen);
    screen->LoadSettings();
    for (const uint16_t id : {kDataMatrixBoxId, kQRCodeBoxId, kAllLinearBoxId}) {
        const PegRect r = screen->Control(id)->Rect();
        kit.clickAt(r.left + 3, (r.top + r.bottom) / 2);
    }
    int32_t selection = 0;
    EXPECT_EQ(BarcodeToolGetBarcodeSelectList(selection, nullptr, nullptr), 0);
    GetInspectionList().Clear();
    return selection;
}

TEST(BarcodeSymbologyRead, OnlyCode128ReadsCode128AndNotQRCode) {
    const int32_t selection = selectionLeftWithOnlyCode128();
    ASSERT_EQ(selection, kSelectCode128);

    barcodeinspection::BarcodeInspection reader;
    ASSERT_TRUE(reader.select(selection));
    // The QR frame runs first and the Code 128 frame then goes through the same reader, so the
    // second run must replace the count the first one left.
    const qrtest::Image qr = qrtest::crispFrame(qrtest::qrencode({}, "Quelo-128"), 5, 250, 120);
    reader.run(barcodeinspection::Pixels(qr.pixels.begin(), qr.pixels.end()));
    EXPECT_EQ(CompareResultSid(0, reader.tool->myResultBarcodeCount, false, 0, 0, 0), kNoReadSid);

    const std::string path = std::string(QUELO_FIXTURE_DIR) + "/linear_frames/code128_upright.pgm";
    linearframes::Frame frame;
    ASSERT_TRUE(linearframes::readPgm(path, frame));
    const std::string expected = zbarText(path);
    ASSERT_FALSE(expected.empty()) << "zbarimg read nothing in " << path;
    reader.run(frame.pixels);
    ASSERT_EQ(reader.tool->myResultBarcodeCount, 1);
    EXPECT_EQ(reader.code(0), expected);
    EXPECT_EQ(CompareResultSid(0, reader.tool->myResultBarcodeCount, false, 0, 0, 0), 0);
}

} // namespace
