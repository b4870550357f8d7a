#pragma once

// zbar as a yardstick: the texts it reads in an 8-bit grey frame with only
// the given symbol types enabled, as raw bytes.

#include <zbar.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zbarpeer {

// zbar's header declares its C interface in namespace zbar under C++.
inline std::vector<std::string> readSymbols(const std::vector<uint8_t>& pixels, int32_t columns, int32_t rows,
                                            std::initializer_list<zbar::zbar_symbol_type_t> types) {
    using namespace zbar;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const zbar_symbol_type_t type : types) {
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_BINARY, 1);
    }
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(columns), static_cast<unsigned>(rows));
    zbar_image_set_data(image, pixels.data(), pixels.size(), nullptr);
    zbar_scan_image(scanner, image);
    std::vector<std::string> texts;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr; s = zbar_symbol_next(s))
        texts.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

} // namespace zbarpeer
