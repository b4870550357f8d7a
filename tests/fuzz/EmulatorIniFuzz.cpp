// "Emulator.ini" is a text anyone may write: whatever it holds, the model
// code is read or refused (-1), a code is read only from a text that starts
// with a digit, or "0x" and a hex digit, and never cut to fit 32 bits, and
// the model it names is taken or refused as a whole.
#include "datastore/files/ConfigFile.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"
#include "tests/fuzz/FuzzHarness.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string gFolder;

// The longest file the reader takes.
constexpr size_t kMostBytes = 4096;

// The code the text's leading number gives, worked out digit by digit;
// false when there is none or it does not fit 32 bits.
bool leadingNumber(const uint8_t* data, size_t size, uint32_t& code) {
    const bool hex = size >= 2 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X');
    const uint64_t base = hex ? 16 : 10;
    uint64_t value = 0;
    size_t at = hex ? 2 : 0;
    const size_t first = at;
    for (; at < size && (hex ? std::isxdigit(data[at]) : std::isdigit(data[at])); ++at) {
        const uint8_t c = static_cast<uint8_t>(std::tolower(data[at]));
        value = value * base + (c <= '9' ? c - '0' : c - 'a' + 10);
        if (value > UINT32_MAX)
            return false;
    }
    code = static_cast<uint32_t>(value);
    return at > first;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    gFolder = fuzz::subfolder("current");
    SetEdition(Edition::Marq);
    SetProductDefaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InFolder inFolder(gFolder);
    fuzz::writeFile(kEmulatorIniFileName, data, size);
    uint32_t code = 0xDEADBEEF;
    const int32_t read = ReadEmulatorModel(code);
    uint32_t expected = 0;
    const bool number = size <= kMostBytes && leadingNumber(data, size, expected);
    fuzz::check(read == (number ? 0 : -1));
    fuzz::check(code == (number ? expected : 0xDEADBEEF));
    if (!number)
        return 0;
    DeviceModelInfo& model = GetDeviceModelInfo();
    const uint32_t before = model.GetCode();
    if (SetDeviceModel(static_cast<int32_t>(code))) {
        IsMarqProductLine();
        GetInspectionHeapSize();
    } else {
        fuzz::check(model.GetCode() == before);
    }
    return 0;
}
