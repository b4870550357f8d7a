/*
 * Keeps the connection records in two arrays, of which one is active. Lookups copy records out of
 * the active array, while Replace and Reset fill the other one completely and only then switch the
 * index.
 */
#include "gui/comms/ConnectionTable.h"

#include <cstdio>

namespace {

struct Tables {
    ConnectionRecord arrays[2][kConnectionRecords];
    uint8_t active = 0;
};

Tables& tables() {
    // Built on first use, with array 0 active and every record free.
    static Tables t;
    return t;
}

const ConnectionRecord* activeRecords() {
    return tables().arrays[tables().active];
}

} // namespace

int32_t ConnectionTable::Count() {
    int32_t count = 0;
    for (int32_t i = 0; i < kConnectionRecords; ++i)
        count += activeRecords()[i].kind != kConnectionFree ? 1 : 0;
    return count;
}

bool ConnectionTable::GetByIndex(int32_t index, ConnectionRecord& out) {
    if (index < 0 || index >= kConnectionRecords) {
        out = ConnectionRecord();
        return false;
    }
    out = activeRecords()[index];
    return true;
}

bool ConnectionTable::FindById(int32_t connectionId, ConnectionRecord& out) {
    for (int32_t i = 0; i < kConnectionRecords; ++i) {
        // With duplicate ids the lowest index wins.
        if (activeRecords()[i].connectionId == connectionId) {
            out = activeRecords()[i];
            return true;
        }
    }
    out = ConnectionRecord();
    return false;
}

bool ConnectionTable::FormatAddress(const ConnectionRecord& record, char* buffer, int32_t length,
                                    int32_t which) {
    if (buffer == nullptr || length < kAddressTextSize)
        return false;
    // Any value of which other than 0 selects the target-to-originator address.
    const uint8_t* a = which == 0 ? record.originatorAddress : record.t2oAddress;
    std::snprintf(buffer, size_t(length), "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return true;
}

bool ConnectionTable::Replace(int32_t index, const ConnectionRecord& record) {
    if (index < 0 || index >= kConnectionRecords)
        return false;
    Tables& t = tables();
    const uint8_t shadow = uint8_t(1 - t.active);
    // The shadow still holds the state before the last change, so all records are copied first;
    // otherwise the other four would fall back to old contents.
    for (int32_t i = 0; i < kConnectionRecords; ++i)
        t.arrays[shadow][i] = t.arrays[t.active][i];
    t.arrays[shadow][index] = record;
    t.active = shadow;
    return true;
}

void ConnectionTable::Reset() {
    Tables& t = tables();
    const uint8_t shadow = uint8_t(1 - t.active);
    for (ConnectionRecord& r : t.arrays[shadow])
        r = ConnectionRecord();
    // The array left behind keeps its old records until the next change overwrites it.
    t.active = shadow;
}
