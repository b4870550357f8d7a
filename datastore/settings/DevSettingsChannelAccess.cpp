/*
 * Reads and changes the communication part of the live settings record. Public functions are thin:
 * they name a field, a delimiter description or a channel, and a shared helper does the work. The
 * helpers store inside storeLocked, return its refusal unchanged and log after it has returned, so
 * a refused change leaves no event. The locking getters fill in a fallback first, so a refusal
 * still yields a defined value. The getters of the TCP port and the Ethernet addresses read the
 * record without the lock.
 */
#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/settings/DevSettingsStore.h"

#include <cstdio>
#include <cstring>

// The device settings of the serial port, the delimiters of the command and
// data export channels, the channels' states and ports, and the Ethernet
// addresses.

using namespace devsettings;

// Serial port.

int32_t DevSettingsGetUartSettings(UartSettings& settings) {
    // The defaults go in before the lock is asked for, so a refusal leaves the caller with these
    // and not with whatever the structure held before.
    settings.SetDefaults();
    return storeLocked([&] { settings = live().UartSettings; });
}

namespace {

// Shared by the four single setters: the member pointer picks the field and event is the number to
// log. The value is stored without a range check.
int32_t setUart(int32_t UartSettings::*field, int32_t event, int32_t value, int32_t ctxA,
                int32_t ctxB) {
    const int32_t lock = storeLocked([&] { live().UartSettings.*field = value; });
    if (lock != kDevSettingsOk)
        return lock;
    logInt(event, ctxA, ctxB, value);
    return kDevSettingsOk;
}

} // namespace

int32_t DevSettingsSetBaudRate(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::BaudRate, 1600, value, ctxA, ctxB);
}

int32_t DevSettingsSetDataBits(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::DataBits, 1601, value, ctxA, ctxB);
}

// The event numbers do not follow the order of these functions: parity logs 1603 and stop bits
// 1602.
int32_t DevSettingsSetDataParity(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::DataParity, 1603, value, ctxA, ctxB);
}

int32_t DevSettingsSetStopBits(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::StopBits, 1602, value, ctxA, ctxB);
}

int32_t DevSettingsSetUartSettings(int32_t baudRate, int32_t dataBits, int32_t parity,
                                   int32_t stopBits) {
    // One call of storeLocked covers all four writes, so a reader under the lock sees either the
    // old set or the new one.
    return storeLocked([&] {
        UartSettings& uart = live().UartSettings;
        uart.BaudRate = baudRate;
        uart.DataBits = dataBits;
        uart.DataParity = parity;
        uart.StopBits = stopBits;
    });
}

// Delimiters.

namespace {

// Describes one delimiter for getDelimiter and setDelimiter. The place is held as a function and
// not as an address, because live() has to be called at run time while the descriptions are
// constants.
struct Delimiter {
    CommToolToken& (*stored)();
    const char* defaultText;
    int32_t event;
};

CommToolToken& commandField() {
    return live().CommandChannel.FieldDelim;
}
CommToolToken& commandEof() {
    return live().CommandChannel.EOFDelim;
}
CommToolToken& commandString() {
    return live().CommandChannel.StringDelim;
}
CommToolToken& exportSof() {
    return live().DataExportChannel.SOFDelim;
}
CommToolToken& exportField() {
    return live().DataExportChannel.FieldDelim;
}
CommToolToken& exportEof() {
    return live().DataExportChannel.EOFDelim;
}

constexpr Delimiter kCommandFieldDelim = {commandField, ",", 1687};
constexpr Delimiter kCommandEofDelim = {commandEof, "\r\n", 1688};
constexpr Delimiter kCommandStringDelim = {commandString, "\"", 1689};
constexpr Delimiter kExportSofDelim = {exportSof, "", 1683};
constexpr Delimiter kExportFieldDelim = {exportField, ",", 1685};
constexpr Delimiter kExportEofDelim = {exportEof, "\r\n", 1684};

int32_t getDelimiter(const Delimiter& delimiter, CommToolToken& token) {
    // This default is what the caller gets when the lock refuses; otherwise the stored token
    // replaces it.
    token.SetText(delimiter.defaultText);
    return storeLocked([&] { token.CopyFrom(delimiter.stored()); });
}

int32_t setDelimiter(const Delimiter& delimiter, const CommToolToken& token, int32_t ctxA,
                     int32_t ctxB) {
    // A negative length would make every reader of the token run wild.
    if (token.Length < 0 || token.Length > kTokenBytes)
        return kDevSettingsInvalidValue;
    // The length was checked above, so the live record receives no token whose length is out of
    // range through this path.
    const int32_t lock = storeLocked([&] { delimiter.stored().CopyFrom(token); });
    if (lock != kDevSettingsOk)
        return lock;
    // One byte more than the longest token, all zero at first: a token of exactly kTokenBytes
    // bytes still ends with a terminator, which the token's own bytes need not contain.
    char text[kTokenBytes + 1] = {};
    std::memcpy(text, token.TokData, static_cast<size_t>(token.Length));
    logAscii(delimiter.event, ctxA, ctxB, text);
    return kDevSettingsOk;
}

} // namespace

int32_t DevSettingsGetCommandFieldDelim(CommToolToken& token) {
    return getDelimiter(kCommandFieldDelim, token);
}
int32_t DevSettingsGetCommandEOFDelim(CommToolToken& token) {
    return getDelimiter(kCommandEofDelim, token);
}
int32_t DevSettingsGetCommandStringDelim(CommToolToken& token) {
    return getDelimiter(kCommandStringDelim, token);
}
int32_t DevSettingsGetExportSOFDelim(CommToolToken& token) {
    return getDelimiter(kExportSofDelim, token);
}
int32_t DevSettingsGetExportFieldDelim(CommToolToken& token) {
    return getDelimiter(kExportFieldDelim, token);
}
int32_t DevSettingsGetExportEOFDelim(CommToolToken& token) {
    return getDelimiter(kExportEofDelim, token);
}

int32_t DevSettingsSetCommandFieldDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kCommandFieldDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetCommandEOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kCommandEofDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetCommandStringDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kCommandStringDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetExportSOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kExportSofDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetExportFieldDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kExportFieldDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetExportEOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kExportEofDelim, token, ctxA, ctxB);
}

// Channels.

namespace {

// Returns a pointer into the live record, not a copy, or null for a number outside 0 to 2. Callers
// must test for null before they use it.
ChannelSettings* channelOf(int32_t channel) {
    DeviceSettings& s = live();
    switch (channel) {
    case kDataExportChannel:
        return &s.DataExportChannel;
    case kImageExportChannel:
        return &s.ImageExportChannel;
    case kCommandChannel:
        return &s.CommandChannel;
    default:
        return nullptr;
    }
}

// The event of a state a channel may take, -1 for one it may not: the
// image channel cannot use the serial port.
int32_t channelStateEvent(int32_t channel, int32_t state) {
    constexpr ValueEvent kDataExport[] = {
        {kChannelOff, 1780}, {kChannelSerial, 1781}, {kChannelEthernet, 1782}};
    constexpr ValueEvent kImageExport[] = {{kChannelOff, 1783}, {kChannelEthernet, 1784}};
    constexpr ValueEvent kCommand[] = {
        {kChannelOff, 1785}, {kChannelSerial, 1786}, {kChannelEthernet, 1787}};
    switch (channel) {
    case kDataExportChannel:
        return eventOf(kDataExport, state);
    case kImageExportChannel:
        return eventOf(kImageExport, state);
    // The command channel stands in for every other number here, so the caller must have turned
    // away unknown channels first, as DevSettingsSetChannelState does through channelOf.
    default:
        return eventOf(kCommand, state);
    }
}

constexpr int32_t kBitmapImage = 1;
constexpr int32_t kJpegImage = 3;

} // namespace

int32_t DevSettingsGetChannelState(int32_t channel) {
    ChannelSettings* settings = channelOf(channel);
    // Off is the answer for an unknown channel and also when the lock refuses, since the lock's
    // result is not passed on.
    int32_t state = kChannelOff;
    if (settings != nullptr)
        storeLocked([&] { state = settings->ChannelState; });
    return state;
}

int32_t DevSettingsSetChannelState(int32_t channel, int32_t state, int32_t ctxA, int32_t ctxB) {
    ChannelSettings* settings = channelOf(channel);
    if (settings == nullptr)
        return kDevSettingsBadArgument;
    int32_t current = kChannelOff;
    int32_t lock = storeLocked([&] { current = settings->ChannelState; });
    if (lock != kDevSettingsOk)
        return lock;
    // An unchanged state ends here, before the check of allowed states, so it is neither stored
    // nor logged again.
    if (current == state)
        return kDevSettingsOk;
    const int32_t event = channelStateEvent(channel, state);
    // For example, the image channel has no entry for serial in its table, so eventOf yields -1
    // and the state is refused before anything is stored.
    if (event < 0)
        return kDevSettingsBadArgument;
    lock = storeLocked([&] { settings->ChannelState = state; });
    if (lock != kDevSettingsOk)
        return lock;
    logEvent(event, ctxA, ctxB);
    return kDevSettingsOk;
}

int32_t DevSettingsGetChannelTcpPort(int32_t channel) {
    const ChannelSettings* settings = channelOf(channel);
    return settings != nullptr ? settings->TcpPort : 0;
}

int32_t DevSettingsSetChannelTcpPort(int32_t channel, int32_t port, int32_t ctxA, int32_t ctxB) {
    constexpr int32_t kEvents[] = {1925, 1926, 1924}; // by channel number
    ChannelSettings* settings = channelOf(channel);
    if (settings == nullptr)
        return kDevSettingsBadArgument;
    const int32_t lock = storeLocked([&] { settings->TcpPort = port; });
    if (lock != kDevSettingsOk)
        return lock;
    // The null test above also keeps this index within the table: channel 0 logs 1925, channel 1
    // logs 1926 and channel 2 logs 1924.
    logInt(kEvents[channel], ctxA, ctxB, port);
    return kDevSettingsOk;
}

int32_t DevSettingsGetExpImgType() {
    int32_t type = kBitmapImage;
    storeLocked([&] { type = live().ImageExportChannel.ExpImgType; });
    return type;
}

int32_t DevSettingsSetExpImgType(int32_t type, int32_t ctxA, int32_t ctxB) {
    // Checking first matters for the log too: the text below calls everything that is not a bitmap
    // JPEG.
    if (type != kBitmapImage && type != kJpegImage)
        return kDevSettingsBadArgument;
    const int32_t lock = storeLocked([&] { live().ImageExportChannel.ExpImgType = type; });
    if (lock != kDevSettingsOk)
        return lock;
    logAscii(1900, ctxA, ctxB, type == kBitmapImage ? "BMP" : "JPEG");
    return kDevSettingsOk;
}

// Ethernet.

namespace {

// The record keeps addresses as signed integers, so the value is cast on the way in and cast back
// by the getters; an address with its top bit set is stored as a negative number.
int32_t setAddress(int32_t EthernetSettings::*field, int32_t event, uint32_t address, int32_t ctxA,
                   int32_t ctxB) {
    const int32_t lock =
        storeLocked([&] { live().EthernetSettings.*field = static_cast<int32_t>(address); });
    if (lock != kDevSettingsOk)
        return lock;
    // The longest text has four octets of three digits and three dots, 15 characters, plus the
    // terminator.
    char text[16];
    // Shifting the unsigned value brings in zeros from the left, so the first octet needs no mask.
    // The mask 0xFFFFFF00 gives 255, 255, 255 and 0.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    logAscii(event, ctxA, ctxB, text);
    return kDevSettingsOk;
}

} // namespace

uint32_t DevSettingsGetIpAddress() {
    return static_cast<uint32_t>(live().EthernetSettings.IpAddress);
}
uint32_t DevSettingsGetIpMask() {
    return static_cast<uint32_t>(live().EthernetSettings.IpMask);
}
uint32_t DevSettingsGetIpGateway() {
    return static_cast<uint32_t>(live().EthernetSettings.IpGWAddress);
}

int32_t DevSettingsSetIpAddress(uint32_t address, int32_t ctxA, int32_t ctxB) {
    return setAddress(&EthernetSettings::IpAddress, 1921, address, ctxA, ctxB);
}
int32_t DevSettingsSetIpMask(uint32_t address, int32_t ctxA, int32_t ctxB) {
    return setAddress(&EthernetSettings::IpMask, 1922, address, ctxA, ctxB);
}
int32_t DevSettingsSetIpGateway(uint32_t address, int32_t ctxA, int32_t ctxB) {
    return setAddress(&EthernetSettings::IpGWAddress, 1923, address, ctxA, ctxB);
}
