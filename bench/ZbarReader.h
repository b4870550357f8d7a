#pragma once

// zbar as a yardstick: the texts it reads in an 8-bit grey frame. Include
// it before zxing-cpp's headers, whose UnsupportedError macro breaks zbar's.

#include <zbar.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zbarpeer {

// zbar's header declares its C interface in namespace zbar under C++.
using namespace zbar;

// The texts zbar reads in an 8-bit grey frame, as raw bytes; `configure`
// enables what is wanted on a scanner that starts with every type off.
template <typename Configure>
std::vector<std::string> scanGrey(const uint8_t* pixels, int32_t columns, int32_t rows, Configure configure) {
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    configure(scanner);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(columns), static_cast<unsigned>(rows));
    zbar_image_set_data(image, pixels, static_cast<unsigned long>(rows) * static_cast<unsigned long>(columns),
                        nullptr);
    zbar_scan_image(scanner, image);
    std::vector<std::string> texts;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr; s = zbar_symbol_next(s))
        texts.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

// Only the given symbol types, each giving its data as raw bytes.
inline std::vector<std::string> readSymbols(const std::vector<uint8_t>& pixels, int32_t columns, int32_t rows,
                                            std::initializer_list<zbar_symbol_type_t> types) {
    return scanGrey(pixels.data(), columns, rows, [types](zbar_image_scanner_t* scanner) {
        for (const zbar_symbol_type_t type : types) {
            zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
            zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_BINARY, 1);
        }
    });
}

} // namespace zbarpeer
