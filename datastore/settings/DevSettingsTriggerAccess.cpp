/*
 * Reads and changes the trigger fields of the live settings record. A getter passes the stored
 * value and its validity to handBack, which answers with a default and an error report when the
 * value does not pass. A setter applies the same test to the new value first, so a refused value
 * reaches neither the record nor the log.
 */
#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/settings/DevSettingsStore.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"

#include <algorithm>

// The device settings of the trigger: its mode and internal period, the
// strobes, the same-code timeout, and their validators.

using namespace devsettings;

namespace {

// The modes are sparse, so the event is found by value, not by index: mode 48 logs 1642. The rows
// cover the modes of both product lists below.
constexpr ValueEvent kTriggerModeEvents[] = {{0, 1014},  {1, 1015},  {2, 1016},   {16, 1640},
                                             {32, 1641}, {48, 1642}, {256, 1040}, {512, 1042}};
// Both lists must hold exactly this many modes. A shorter list would be filled up with zeros, and
// mode 0 would then pass as allowed.
constexpr int32_t kAllowedTriggerModes = 5;
constexpr int32_t kMarqTriggerModes[kAllowedTriggerModes] = {16, 32, 48, 256, 512};
constexpr int32_t kOtherTriggerModes[kAllowedTriggerModes] = {0, 1, 2, 256, 512};

// One hour: 3600000 ms / 1000 / 60 = 60 minutes.
constexpr int32_t kMaxSameCodeTimeoutMs = 3600000;

} // namespace

int32_t DevSettingsGetTriggerMode(int32_t& mode) {
    const int32_t stored = live().TriggerMode;
    // A mode loaded from a document may belong to another model. The caller then gets this model's
    // default, while the stored value stays as it is.
    return handBack(stored, DevSettingsIsTriggerModeAllowed(stored), GetDefaultTriggerMode(),
                    kDevSettingsInvalidValue, 20, mode);
}

int32_t DevSettingsSetTriggerMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsTriggerModeAllowed(mode))
        return refuse(kDevSettingsInvalidValue, 21);
    return storeLocked([&] {
        live().TriggerMode = mode;
        logEvent(eventOf(kTriggerModeEvents, mode), ctxA, ctxB);
    });
}

int32_t DevSettingsGetInternalTriggerPeriod(int32_t& ms) {
    constexpr int32_t kDefaultPeriodMs = 200;
    const int32_t stored = live().InternalTriggerPeriod;
    return handBack(stored, DevSettingsIsValidTriggerPeriod(stored), kDefaultPeriodMs,
                    kDevSettingsInvalidValue, 20, ms);
}

int32_t DevSettingsSetInternalTriggerPeriod(int32_t ms, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsValidTriggerPeriod(ms))
        return refuse(kDevSettingsInvalidValue, 22);
    return storeLocked([&] {
        live().InternalTriggerPeriod = ms;
        logInt(1013, ctxA, ctxB, ms);
    });
}

int32_t DevSettingsGetInternalStrobeMode(int32_t& mode) {
    const int32_t stored = live().InternalStrobeMode;
    return handBack(stored, DevSettingsIsValidStrobeMode(stored), GetDefaultInternalStrobeMode(),
                    kDevSettingsInvalidValue, 23, mode);
}

int32_t DevSettingsSetInternalStrobeMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    // Indexed by mode, and the event numbers do not ascend: mode 0 logs 1020, mode 1 logs 1019,
    // mode 2 logs 1021.
    constexpr int32_t kEvents[] = {1020, 1019, 1021};
    if (!DevSettingsIsValidStrobeMode(mode))
        return refuse(kDevSettingsInvalidValue, 24);
    return storeLocked([&] {
        live().InternalStrobeMode = mode;
        logEvent(eventOfValue(kEvents, mode), ctxA, ctxB);
    });
}

int32_t DevSettingsGetExternalStrobeMode(int32_t& mode) {
    const int32_t stored = live().ExternalStrobeMode;
    return handBack(stored, DevSettingsIsValidExternalStrobeMode(stored), 0,
                    kDevSettingsInvalidValue, 25, mode);
}

int32_t DevSettingsSetExternalStrobeMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    constexpr int32_t kEvents[] = {1023, 1022, 1025};
    if (!DevSettingsIsValidExternalStrobeMode(mode))
        return refuse(kDevSettingsInvalidValue, 26);
    return storeLocked([&] {
        live().ExternalStrobeMode = mode;
        logEvent(eventOfValue(kEvents, mode), ctxA, ctxB);
    });
}

int32_t DevSettingsGetSameCodeTimeout(int32_t& ms) {
    const int32_t stored = live().SameCodeTimeout;
    return handBack(stored, inRange(stored, 0, kMaxSameCodeTimeoutMs), 0, kDevSettingsInvalidValue,
                    131, ms);
}

int32_t DevSettingsSetSameCodeTimeout(int32_t ms, int32_t ctxA, int32_t ctxB) {
    if (!inRange(ms, 0, kMaxSameCodeTimeoutMs))
        return refuse(kDevSettingsInvalidValue, 132);
    live().SameCodeTimeout = ms;
    // The record keeps milliseconds but the log gets seconds: 1500 is logged as 1.5.
    LogSystemEventFloat(1643, ctxA, ctxB, kDeviceSettingsEvent, static_cast<float>(ms) / 1000.0f);
    return kDevSettingsOk;
}

// Validators.

bool DevSettingsIsValidTriggerPeriod(int32_t ms) {
    return inRange(ms, kMinPeriodMs, kMaxPeriodMs);
}

bool DevSettingsIsValidStrobeMode(int32_t mode) {
    return inRange(mode, 0, 2);
}

bool DevSettingsIsValidExternalStrobeMode(int32_t mode) {
    return inRange(mode, 0, 2);
}

bool DevSettingsIsTriggerModeAllowed(int32_t mode) {
    // Modes 16, 32 and 48 pass only on the Marq line and 0, 1 and 2 only elsewhere; 256 and 512
    // pass on both.
    const int32_t* allowed = IsMarqProductLine() ? kMarqTriggerModes : kOtherTriggerModes;
    return std::find(allowed, allowed + kAllowedTriggerModes, mode) !=
           allowed + kAllowedTriggerModes;
}
