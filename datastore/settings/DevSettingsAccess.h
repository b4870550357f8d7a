/*
 * Declares the typed access layer over the single live device settings record, so that range
 * checks, locking, defaults and event logging sit in one place per setting. Getters come in two
 * shapes: those with a reference parameter return a result code, while those that return the value
 * itself cannot say that the lock refused. A setter answers with a result code, apart from two
 * Industrial Ethernet setters that return nothing. Functions for the whole record and for several
 * fields at once stand beside the single ones, and the validators at the end answer with a plain
 * bool.
 */
#pragma once

#include "datastore/settings/DeviceSettings.h"

#include <cstdint>

// The screens, the menu, the main frame and the configuration loader read and
// change the live device settings only through these functions, named after
// the setting's key. A setter takes the value and two context values that it
// passes unchanged to the event hook; it checks the value, stores it under
// the settings lock and logs the change. A getter hands back the default for
// an invalid stored value and leaves the stored value as it is. Which
// functions take the lock, and whether they log inside it, is part of the
// interface a platform relies on.

enum DevSettingsResult : int32_t {
    // The setters of the channel part compare the lock's answer with this value and return any
    // other answer unchanged. A caller should therefore test for equality with this value and not
    // list the failures it knows.
    kDevSettingsOk = 0,
    // From a getter this is not a failure to deliver: the out-parameter holds the usable default,
    // while the stored value stays invalid, so the next read can answer 1 again.
    kDevSettingsTextTooLong = 1, // also: a getter repaired a value
    // The channel setters answer this for a channel number outside 0 to 2, for a state the channel
    // may not take and for an image type other than 1 or 3. Nothing is stored in these cases.
    kDevSettingsBadArgument = 2,
    // The delimiter setters answer this for a token whose length is negative or above kTokenBytes,
    // before they ask for the lock.
    kDevSettingsInvalidValue = 3,
    // any other result is the settings lock's refusal
};

// Through these functions the sensor name holds at most this many characters.
constexpr int32_t kSensorNameAccessLength = 250;
// Outputs are numbered from 1, so this count is also the highest output number, and an array
// indexed by output needs the number less one.
constexpr int32_t kOutputCount = 3;

// Scalar settings.
int32_t DevSettingsGetInputPolarity(int32_t& value);
// The getter and setter of one setting are not a single step under the lock. A caller that reads,
// changes and writes back can overwrite a change made by another thread in between.
int32_t DevSettingsSetInputPolarity(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetActivePullup(int32_t& value);
int32_t DevSettingsSetActivePullup(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetOutputNpnPnp(int32_t& value);
int32_t DevSettingsSetOutputNpnPnp(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetInspLogMode(int32_t& value);
int32_t DevSettingsSetInspLogMode(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetFailHoldTime(int32_t& value);
int32_t DevSettingsSetFailHoldTime(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetDisplayTimeout(int32_t& value);
int32_t DevSettingsSetDisplayTimeout(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetLanguageIndex(int32_t& value);
int32_t DevSettingsSetLanguageIndex(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetStartupInspection(int32_t& slot);
// The value is a slot number, passed as a plain integer in both directions, and not an inspection
// name or a pointer to one.
int32_t DevSettingsSetStartupInspection(int32_t slot, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetOptimizeDisplayResponse(int32_t& value);
int32_t DevSettingsSetOptimizeDisplayResponse(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetExportTimeout(int32_t& value);
int32_t DevSettingsSetExportTimeout(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetTriggerMode(int32_t& mode);
int32_t DevSettingsSetTriggerMode(int32_t mode, int32_t ctxA, int32_t ctxB);
// The period travels in milliseconds, as the parameter name says; a period of half a second is
// passed as 500.
int32_t DevSettingsGetInternalTriggerPeriod(int32_t& ms);
int32_t DevSettingsSetInternalTriggerPeriod(int32_t ms, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetInternalStrobeMode(int32_t& mode);
int32_t DevSettingsSetInternalStrobeMode(int32_t mode, int32_t ctxA, int32_t ctxB);
// The internal and external strobe modes have separate validators below, so do not assume that a
// mode accepted for one is accepted for the other.
int32_t DevSettingsGetExternalStrobeMode(int32_t& mode);
int32_t DevSettingsSetExternalStrobeMode(int32_t mode, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetSameCodeTimeout(int32_t& ms);
int32_t DevSettingsSetSameCodeTimeout(int32_t ms, int32_t ctxA, int32_t ctxB);

// Sensor name. The getter writes within capacity units: a name that does not
// fit with its terminator answers 1 and leaves the buffer empty.
int32_t DevSettingsGetSensorName(char16_t* buffer, int32_t capacity);
// The longest name has 250 characters, so a caller that wants to read back any name stored this
// way needs a buffer of 251 units, the terminator included.
int32_t DevSettingsSetSensorName(const char16_t* name, int32_t ctxA, int32_t ctxB);
// Takes the name as char text. It has a name of its own, so the choice between the two forms is
// visible at the call.
int32_t DevSettingsSetSensorNameA(const char* name, int32_t ctxA, int32_t ctxB);

// Outputs 1 to 3.
int32_t DevSettingsSetOutputMode(int32_t output, int32_t mode, int32_t ctxA, int32_t ctxB);
// The first argument of each output setter is the output number and the second the new value. Both
// are int32_t, so the compiler does not notice when they are swapped.
int32_t DevSettingsSetOutputFunction(int32_t output, int32_t function, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetOutputMap(int32_t output, int32_t map, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetOutputMapFunction(int32_t output, int32_t mapFunction, int32_t ctxA,
                                        int32_t ctxB);
int32_t DevSettingsSetOutputPatternNumber(int32_t output, int32_t number, int32_t ctxA,
                                          int32_t ctxB);
int32_t DevSettingsSetOutputPatternSort(int32_t output, int32_t sort, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetOutputWidth(int32_t output, int32_t width, int32_t ctxA, int32_t ctxB);
// Every out-parameter is written, each invalid stored value replaced by its
// default; 1 when one was replaced with an error report.
int32_t DevSettingsGetOutput(int32_t output, int32_t& mode, int32_t& function, int32_t& map,
                             int32_t& mapFunction, int32_t& patternNumber, int32_t& patternSort,
                             int32_t& width);

// Serial port.
int32_t DevSettingsGetUartSettings(UartSettings& settings);
// The four single serial port setters store the value as given, with no range check of their own,
// and then log it. Callers must pass a value the port supports.
int32_t DevSettingsSetBaudRate(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetDataBits(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetDataParity(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetStopBits(int32_t value, int32_t ctxA, int32_t ctxB);
// Stores the four values in one hold of the lock, so DevSettingsGetUartSettings cannot return a
// mix of old and new ones. It takes no context values and logs no event; use the single setters
// where the change must appear in the log.
int32_t DevSettingsSetUartSettings(int32_t baudRate, int32_t dataBits, int32_t parity,
                                   int32_t stopBits);

// Delimiters of the command and data export channels.
int32_t DevSettingsGetCommandFieldDelim(CommToolToken& token);
// The delimiter getters first fill the token with the default text and then copy the stored token
// over it. When the lock refuses, the caller still holds a usable token, here a carriage return
// and line feed, together with the lock's result.
int32_t DevSettingsGetCommandEOFDelim(CommToolToken& token);
int32_t DevSettingsGetCommandStringDelim(CommToolToken& token);
int32_t DevSettingsGetExportSOFDelim(CommToolToken& token);
int32_t DevSettingsGetExportFieldDelim(CommToolToken& token);
int32_t DevSettingsGetExportEOFDelim(CommToolToken& token);
// The token comes by value, so the caller's copy is not touched. Its length must lie between 0 and
// kTokenBytes, both included; otherwise the answer is 3 and the stored delimiter stays.
int32_t DevSettingsSetCommandFieldDelim(CommToolToken token, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCommandEOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCommandStringDelim(CommToolToken token, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportFieldDelim(CommToolToken token, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportEOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB);

// Channels: 0 data export, 1 image export, 2 command.
enum Channel : int32_t { kDataExportChannel = 0, kImageExportChannel = 1, kCommandChannel = 2 };
// Returns the state and not a result code. An unknown channel and a refused lock both read as off,
// so off does not prove that the channel is stored as off.
int32_t DevSettingsGetChannelState(int32_t channel);
// Setting the state the channel already has answers 0 without storing or logging. The image export
// channel takes off and Ethernet; asking it to change to serial answers 2.
int32_t DevSettingsSetChannelState(int32_t channel, int32_t state, int32_t ctxA, int32_t ctxB);
// Reads the port without taking the lock, and returns 0 for an unknown channel number.
int32_t DevSettingsGetChannelTcpPort(int32_t channel);
// The port is stored as given, with no range check; the channel number is what this function
// checks, answering 2 for an unknown one.
int32_t DevSettingsSetChannelTcpPort(int32_t channel, int32_t port, int32_t ctxA, int32_t ctxB);
// Returns the stored type itself, or 1, the bitmap type, when the lock refuses.
int32_t DevSettingsGetExpImgType();
// Accepts 1 for bitmap and 3 for JPEG. The numbers are not consecutive: 2 is refused like any
// other value.
int32_t DevSettingsSetExpImgType(int32_t type, int32_t ctxA, int32_t ctxB);

// Ethernet addresses, the first octet in the most significant byte.
uint32_t DevSettingsGetIpAddress();
// The three address getters read without the lock and return the stored 32 bits unchanged, so they
// have no failure to report.
uint32_t DevSettingsGetIpMask();
uint32_t DevSettingsGetIpGateway();
// The address setters accept any 32-bit value and log it in dotted form. They do not check that
// address, mask and gateway fit together, and each changes one field, so a full change takes three
// calls.
int32_t DevSettingsSetIpAddress(uint32_t address, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetIpMask(uint32_t address, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetIpGateway(uint32_t address, int32_t ctxA, int32_t ctxB);

// Custom industrial Ethernet map. The setters store the value's low byte.
uint8_t DevSettingsGetCustomMapSensorNameEnabled();
// These getters return the flag byte directly, which leaves no room for a result code: a caller
// cannot tell from the return value whether something went wrong.
uint8_t DevSettingsGetCustomMapSensorTypeIdEnabled();
uint8_t DevSettingsGetCustomMapAreaCountEnabled();
uint8_t DevSettingsGetCustomMapAreaRangeMinEnabled();
uint8_t DevSettingsGetCustomMapAreaRangeMaxEnabled();
uint8_t DevSettingsGetCustomMapBlemishCountEnabled();
uint8_t DevSettingsGetCustomMapBlemishMinEdgeLengthEnabled();
uint8_t DevSettingsGetCustomMapBlemishMaxEdgeLengthEnabled();
uint8_t DevSettingsGetCustomMapMatchCountEnabled();
uint8_t DevSettingsGetCustomMapMatchMinPercentEnabled();
uint8_t DevSettingsGetCustomMapMatchMaxPercentEnabled();
uint8_t DevSettingsGetCustomMapSortPatternMapEnabled();
uint8_t DevSettingsGetCustomMapSortMinPercentEnabled();
uint8_t DevSettingsGetCustomMapSortMaxPercentEnabled();
// Because the low byte alone is kept, pass 0 or 1: 256 would be stored as 0 and so switch the
// entry off, while 257 would be stored as 1.
int32_t DevSettingsSetCustomMapSensorNameEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapSensorTypeIdEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapAreaCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapAreaRangeMinEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapAreaRangeMaxEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapBlemishCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapBlemishMinEdgeLengthEnabled(int32_t value, int32_t ctxA,
                                                           int32_t ctxB);
int32_t DevSettingsSetCustomMapBlemishMaxEdgeLengthEnabled(int32_t value, int32_t ctxA,
                                                           int32_t ctxB);
int32_t DevSettingsSetCustomMapMatchCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapMatchMinPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapMatchMaxPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapSortPatternMapEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapSortMinPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapSortMaxPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
// Index 0 (the Sort count) to 10 (pattern 10); another index reads 0 and is
// refused with 2.
uint8_t DevSettingsGetCustomMapSortPatternEnabled(int32_t index);
// The index is the pattern number itself, with no offset: pattern 1 is index 1 and pattern 10 is
// index 10, which makes eleven entries with the Sort count at index 0.
int32_t DevSettingsSetCustomMapSortPatternEnabled(int32_t index, int32_t value, int32_t ctxA,
                                                  int32_t ctxB);
int32_t DevSettingsGetCustomMapAreaToolCount();
int32_t DevSettingsGetCustomMapBlemishToolCount();
int32_t DevSettingsGetCustomMapMatchToolCount();
int32_t DevSettingsGetCustomMapSortToolCount();
// Each tool count is set by a call of its own, so a reader between two calls can see some new
// counts beside old ones.
int32_t DevSettingsSetCustomMapAreaToolCount(int32_t count, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapBlemishToolCount(int32_t count, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapMatchToolCount(int32_t count, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetCustomMapSortToolCount(int32_t count, int32_t ctxA, int32_t ctxB);
// False when the lock refused one of the four.
bool DevSettingsClearCustomMapToolCounts();
// The 16-bit registers the custom map needs.
int32_t DevSettingsGetCustomMapSize();
int32_t DevSettingsGetIndustrialEthMapLimit();
// size -1 stands for the stored Sensor Output module size.
bool DevSettingsIsSenOutModuleSizeEnough(int32_t size);

// Data to export.
uint8_t DevSettingsGetExportPassFailEnabled();
// The export flags follow the getters of the custom map: the byte is the return value, and no
// result code comes with it.
uint8_t DevSettingsGetExportInspNameEnabled();
uint8_t DevSettingsGetExportToolResultEnabled();
uint8_t DevSettingsGetExportSensorResultNameEnabled();
uint8_t DevSettingsGetExportSensorResultPassFailEnabled();
uint8_t DevSettingsGetExportSensorResultExecTimeEnabled();
uint8_t DevSettingsGetExportFrameNumberEnabled();
uint8_t DevSettingsGetExportInspTimeEnabled();
uint8_t DevSettingsGetExportAreaCountEnabled();
uint8_t DevSettingsGetExportAreaRangeEnabled();
uint8_t DevSettingsGetExportBlemishCountEnabled();
uint8_t DevSettingsGetExportBlemishEdgeLenRangeEnabled();
uint8_t DevSettingsGetExportMatchCountEnabled();
uint8_t DevSettingsGetExportMatchPercentEnabled();
uint8_t DevSettingsGetExportSortCountEnabled();
uint8_t DevSettingsGetExportSortPercentMatchEnabled();
uint8_t DevSettingsGetExportSortNumbersEnabled();
uint8_t DevSettingsGetExportSortNamesEnabled();
uint8_t DevSettingsGetExportBarcodeCountEnabled();
uint8_t DevSettingsGetExportBarcodeTypeEnabled();
uint8_t DevSettingsGetExportBarcodeDataEnabled();
uint8_t DevSettingsGetExportBarcodeDataLengthEnabled();
// The setter takes an int32_t while the matching getter returns a uint8_t, so a value outside 0 to
// 255 can never be read back as it was passed.
int32_t DevSettingsSetExportPassFailEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportInspNameEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportToolResultEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSensorResultNameEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSensorResultPassFailEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSensorResultExecTimeEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportFrameNumberEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportInspTimeEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportAreaCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportAreaRangeEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportBlemishCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportBlemishEdgeLenRangeEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportMatchCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportMatchPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSortCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSortPercentMatchEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSortNumbersEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportSortNamesEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportBarcodeCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportBarcodeTypeEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportBarcodeDataEnabled(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetExportBarcodeDataLengthEnabled(int32_t value, int32_t ctxA, int32_t ctxB);

// Industrial Ethernet; none of these takes the lock.
int32_t DevSettingsGetIndustrialEthMode();
bool DevSettingsIsIndustrialEthEnabled();
// Returns nothing, so the caller gets no word on whether the mode was accepted;
// DevSettingsGetIndustrialEthMode tells which mode holds afterwards.
void DevSettingsSetIndustrialEthMode(int32_t mode, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetIndustrialEthMap();
// Gives no answer either; a caller that depends on the new map should read it back.
void DevSettingsSetIndustrialEthMap(int32_t map, int32_t ctxA, int32_t ctxB);
// From here on the Industrial Ethernet functions answer with a result code again and hand the
// value out through the reference.
int32_t DevSettingsGetIndustrialEth32BitFormat(int32_t& value);
int32_t DevSettingsSetIndustrialEth32BitFormat(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetIndustrialEthStringByteLength(int32_t& value);
int32_t DevSettingsSetIndustrialEthStringByteLength(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetIndustrialEthStringFormat(int32_t& value);
int32_t DevSettingsSetIndustrialEthStringFormat(int32_t value, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsGetIndustrialEthDetailedLogging(uint8_t& flag);
int32_t DevSettingsSetIndustrialEthDetailedLogging(int32_t value, int32_t ctxA, int32_t ctxB);

// PROFINET module map sizes the editor sets (the rest are the module table's).
int32_t DevSettingsSetProfinetCCReqStringSize(int32_t size, int32_t ctxA, int32_t ctxB);
int32_t DevSettingsSetProfinetCCRespStringSize(int32_t size, int32_t ctxA, int32_t ctxB);
// A size can be tried with DevSettingsIsSenOutModuleSizeEnough before it is stored here; passing
// -1 there asks about the size already stored.
int32_t DevSettingsSetProfinetSenOutModuleSize(int32_t size, int32_t ctxA, int32_t ctxB);

// The whole record.
int32_t DevSettingsCopyOut(DeviceSettings& settings);
// Takes the whole record without context values, unlike the setters of single settings. A caller
// that builds the record from DevSettingsCopyOut must mind that changes made between the two calls
// can be overwritten.
int32_t DevSettingsCopyIn(const DeviceSettings& settings);
void DevSettingsNoOp();

// Validators.
bool DevSettingsIsValidOutputWidth(int32_t width);
bool DevSettingsIsValidTriggerPeriod(int32_t ms);
bool DevSettingsIsValidStrobeMode(int32_t mode);
bool DevSettingsIsValidExternalStrobeMode(int32_t mode);
bool DevSettingsIsValidBinary(int32_t value);
bool DevSettingsIsValidOutputFunction(int32_t function);
bool DevSettingsIsTriggerModeAllowed(int32_t mode);
