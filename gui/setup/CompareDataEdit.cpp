/*
 * Carries the compare data both ways between an editor and the store by way of one shared record.
 * Reading copies the editor's data into the record, derives the mask from the marks, stores the
 * record and then switches the mask on or off. Showing fetches the record, hands its data to the
 * editor and turns the mask back into marks. Both directions first ask the tool whether it works
 * in UTF-16, which picks the editor call.
 */
#include "gui/setup/CompareDataEdit.h"

#include "shell/menu/MenuNodeKinds.h"
#include "shell/widgets/AdvEditBox.h"

#include <cstring>

namespace {

const char16_t* const kFirstBarcodeTool = nullptr;
constexpr int32_t kStoreOk = 0;

bool copyOut(const AdvEditBox& editor, bool wide, CompareRecord& record) {
    int32_t length = 0;
    const bool copied = wide ? editor.GetWideData(record.units, kCompareDataCapacity, &length)
                             : editor.GetByteData(record.bytes(), kCompareDataCapacity, &length);
    if (!copied)
        return false;
    record.length = uint32_t(length);
    record.wide = wide ? 1 : 0;
    return true;
}

// The marks in their order, up to the first one past the data.
void maskFromMarks(const AdvEditBox& editor, CompareRecord& record) {
    std::memset(record.mask, 0, sizeof record.mask);
    // With 5 units of data and marks at 1, 3 and 7, entries 1 and 3 are set and the loop ends at
    // 7. The bound also keeps the write inside the part of the mask that the data use.
    for (int32_t n = 0; n < editor.MarkCount(); ++n) {
        const int32_t index = editor.GetMark(n, true);
        if (index < 0 || uint32_t(index) >= record.length)
            break;
        record.mask[index] = 1;
    }
}

} // namespace

CompareRecord& SharedCompareRecord() {
    // Made on the first call and kept for the life of the program. Every read or show overwrites
    // it, so a caller must not count on its contents across either call.
    static CompareRecord* record = new CompareRecord();
    return *record;
}

bool ReadCompareDataFromEdit(AdvEditBox& editor) {
    CompareRecord& record = SharedCompareRecord();
    const bool wide = BarcodeToolGetUnicodeEnable(kFirstBarcodeTool, nullptr) != 0;
    if (!copyOut(editor, wide, record))
        return false;
    maskFromMarks(editor, record);
    if (BarcodeToolSetCompareRecord(record, kFirstBarcodeTool, kEventWhileChanging, nullptr,
                                    kEventSecond) != kStoreOk)
        return false;
    // The record's store turns the mask on; without marks it goes off again.
    if (editor.MarkCount() > 0)
        BarcodeToolEnableCompareMask(kFirstBarcodeTool, kEventWhileChanging, nullptr, kEventSecond);
    else
        BarcodeToolDisableCompareMask(kFirstBarcodeTool, kEventWhileChanging, nullptr,
                                      kEventSecond);
    return true;
}

void ShowCompareDataInEdit(AdvEditBox& editor) {
    CompareRecord& record = SharedCompareRecord();
    if (BarcodeToolGetCompareRecord(record, kFirstBarcodeTool, nullptr) != kStoreOk ||
        record.length > uint32_t(kCompareDataCapacity))
        return;
    const int32_t length = int32_t(record.length);
    const bool wide = BarcodeToolGetUnicodeEnable(kFirstBarcodeTool, nullptr) != 0;
    // One of the two pointers is null, by how the record was stored. The setter below goes by the
    // tool's present mode instead, so a record stored as bytes can still be shown in a UTF-16
    // editor.
    const char16_t* units = record.wide != 0 ? record.units : nullptr;
    const uint8_t* bytes = record.wide != 0 ? nullptr : record.bytes();
    // The editor widens bytes and cuts units to their low bytes itself.
    if (wide)
        editor.SetWideData(units, bytes, length);
    else
        editor.SetByteData(units, bytes, length);
    if (!BarcodeToolIsCompareMaskEnabled(kFirstBarcodeTool, nullptr))
        return;
    editor.ClearMarks();
    for (int32_t i = 0; i < length; ++i)
        if (record.mask[i] != 0)
            editor.AddMark(i);
}
