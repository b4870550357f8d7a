#pragma once

// The industrial Ethernet connections the fieldbus side has open, five
// records at most. Readers see the active array; a change is written into
// the shadow array and then made active by flipping one flag, so a reader
// never sees a half-changed record. Nothing in the emulator opens
// connections: the table keeps five free records.

#include <cstdint>

constexpr int32_t kConnectionRecords = 5;
constexpr int32_t kPlcNameBytes = 10;
// "255.255.255.255" and its terminator.
constexpr int32_t kAddressTextSize = 16;

enum ConnectionKind : int32_t {
    kConnectionFree = 0,
    kConnectionModbus = 1,
    kConnectionEtherNetIp = 2, // or PCCC: the protocol setting tells which
    kConnectionProfinet = 3,
};

struct ConnectionRecord {
    int32_t kind = kConnectionFree;
    int32_t connectionId = -1;
    uint8_t originatorAddress[4] = {}; // first octet first
    int32_t sessionId = 0;
    uint8_t t2oAddress[4] = {}; // all zero without an I/O part
    int32_t t2oInstanceId = 0;
    uint16_t t2oAssemblySize = 0; // registers
    uint16_t t2oRpi = 0;          // ms
    int32_t o2tInstanceId = 0;
    uint16_t o2tAssemblySize = 0;
    uint16_t o2tRpi = 0;
    uint8_t macAddress[6] = {};
    char plcName[kPlcNameBytes] = {}; // zero-terminated only when shorter
};

class ConnectionTable {
public:
    static int32_t Count();
    // False, and a free record, above the last index.
    static bool GetByIndex(int32_t index, ConnectionRecord& out);
    static bool FindById(int32_t connectionId, ConnectionRecord& out);
    // which 0: the originator, 1: the target-to-originator address. False,
    // writing nothing, without a buffer of at least 16 bytes.
    static bool FormatAddress(const ConnectionRecord& record, char* buffer, int32_t length,
                              int32_t which);

    // The fieldbus side's change: the record at the index replaced.
    static bool Replace(int32_t index, const ConnectionRecord& record);
    // Five free records again.
    static void Reset();
};
