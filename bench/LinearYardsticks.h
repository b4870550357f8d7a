#pragma once

// zxing-cpp and zbar reading a grey frame for linear codes, as yardsticks of
// the linear decoder's time (bench/CMakeLists.txt links them when they are
// installed). Each answers how many codes it read.
#if QUELO_HAVE_ZBAR
#include "ZbarReader.h"
#endif
#if QUELO_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>
#endif

#include <cstdint>

namespace bench {

#if QUELO_HAVE_ZXING
// Trying harder and turned, as the read comparison asks it.
inline int32_t zxingReads(const uint8_t* pixels, int32_t rows, int32_t columns, ZXing::BarcodeFormats formats) {
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView image(pixels, columns, rows, ZXing::ImageFormat::Lum);
    return static_cast<int32_t>(ZXing::ReadBarcodes(image, hints).size());
}
#endif

#if QUELO_HAVE_ZBAR
// Every linear symbology zbar reads.
inline int32_t zbarReads(const uint8_t* pixels, int32_t rows, int32_t columns) {
    using namespace zbar;
    return static_cast<int32_t>(
        zbarpeer::scanGrey(pixels, columns, rows, [](zbar_image_scanner_t* scanner) {
            for (const zbar_symbol_type_t t :
                 {ZBAR_CODE128, ZBAR_CODE39, ZBAR_CODABAR, ZBAR_I25, ZBAR_EAN13, ZBAR_EAN8, ZBAR_UPCE, ZBAR_UPCA})
                zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_ENABLE, 1);
        }).size());
}
#endif

} // namespace bench
