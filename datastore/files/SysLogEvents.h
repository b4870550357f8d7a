#pragma once

#include "datastore/files/SystemLogEntry.h"

#include <cstdint>

// What each event code of a sensor's system log means for display: the text
// (by string id) that describes it, its level and the form its value takes.
// The emulator writes no system log; it shows the logs of real sensors.

enum SysLogValueForm : int32_t {
    kSysLogNoValue = 0,
    kSysLogInteger = 1,
    kSysLogOneDecimal = 2, // a float shown with one decimal
    kSysLogText = 3,       // UTF-16, up to 32 units
    kSysLogInteger2 = 4,
};

constexpr int32_t kSysLogEventEnd = -1; // event code of the tables' end rows

struct SysLogEventMessage {
    int32_t event;
    int32_t textId;
};

struct SysLogEventInfo {
    int32_t event;
    char name[64]; // for the developer; not shown
    int32_t level; // 1 to 7
    int32_t valueForm;
};

// The event's text id (0 for some); -1 for an event not in the message table.
int32_t SysLogEventToMessage(int32_t event);
// The event's level, or -1 when it has no description.
int32_t SysLogEventClass(int32_t event);
// The event's value form, or -1 when it has no description.
int32_t SysLogEventValueForm(int32_t event);
// The event's description record, or null.
const SysLogEventInfo* FindLogEventInfo(int32_t event);
bool IsKnownSysLogEvent(int32_t event);

// For an event of the Area, Match, Blemish or Sort tool, writes the tool
// kind's text in the current language into name (room for 32 units,
// terminated when shorter); other events leave name as it is. False only
// without a name buffer.
bool SysLogToolTypeText(int32_t event, char16_t* name);

// Converts a first-version entry to the current form; out may be the source
// entry itself. False without both entries or for an event without
// description (out is then left as it was).
bool GetLogEntryFromV1(SystemLogEntry* out, const SystemLogEntry* v1);
