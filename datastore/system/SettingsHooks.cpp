/*
 * Holds one set of function pointers and sends each lock, log and error call through it. A call
 * whose pointer is null does nothing, or, for the lock, reports it as held.
 */
#include "datastore/system/SettingsHooks.h"

namespace {

SettingsHooks gHooks;

} // namespace

void SetSettingsHooks(const SettingsHooks& hooks) {
    // Replaces the whole set, so a member left null drops the hook installed before. Swapping it
    // between a lock and its unlock would send the unlock to a different hook.
    gHooks = hooks;
}

int32_t LockSettings() {
    // Without a hook this answers held, so underLock still runs its work.
    return gHooks.lockSettings ? gHooks.lockSettings() : kSettingsLockHeld;
}

void UnlockSettings() {
    if (gHooks.unlockSettings)
        gHooks.unlockSettings();
}

void LogSystemEvent(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection) {
    if (gHooks.logSystemEvent)
        gHooks.logSystemEvent(event, ctxA, ctxB, inspection);
}

void LogSystemEventInt(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                       int32_t value) {
    if (gHooks.logSystemEventInt)
        gHooks.logSystemEventInt(event, ctxA, ctxB, inspection, value);
}

void LogSystemEventFloat(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                         float value) {
    if (gHooks.logSystemEventFloat)
        gHooks.logSystemEventFloat(event, ctxA, ctxB, inspection, value);
}

void LogSystemEventText(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                        const char16_t* text) {
    if (gHooks.logSystemEventText)
        gHooks.logSystemEventText(event, ctxA, ctxB, inspection, text);
}

void ReportApiError(int32_t error) {
    if (gHooks.reportApiError)
        gHooks.reportApiError(error);
}
