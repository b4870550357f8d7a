#pragma once

// The toolkit's message queue and its timers.
//
// The queue keeps kQueueSlots records allocated in advance. Only surplus
// pointer moves and key repeats are ever dropped when it is full: a button
// press or release, a timer expiry, an exit or a redraw request (and every
// other message) grows the storage instead, because losing one leaves a
// control pressed or a one-shot timer stopped for good.
//
// Timers are counted down by Tick(), once per 50 ms host tick.

#include "platform/peg/PegMessage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PegThing;

constexpr int32_t kQueueSlots = 41;

class PegMessageQueue {
public:
    // Called by Pop when the queue is empty; handles one host event.
    using PumpFunction = void (*)();

    explicit PegMessageQueue(PumpFunction pump = nullptr);

    // Always queued.
    void Push(const PegMessage& message);
    // Queued only while a slot is free (key repeats); false when dropped.
    bool PushUnlessFull(const PegMessage& message);
    // A pointer move: replaces the payload of a queued message of the same
    // type, target and datum; queued like PushUnlessFull when there is none.
    bool Fold(const PegMessage& message);

    // Takes the oldest message, pumping host events while the queue is
    // empty. False only when the queue is empty and there is no pump.
    bool Pop(PegMessage& message);
    bool IsEmpty() const { return mCount == 0; }
    int32_t Count() const { return mCount; }

    // Removes every queued message to or from the thing.
    void Purge(const PegThing* thing);

    // A timer of the owner fires after count ticks, then every reload ticks
    // (reload 0: once). Setting an existing (owner, id) restarts it.
    void SetTimer(PegThing* owner, uint16_t id, uint32_t count, uint32_t reload);
    void KillTimer(const PegThing* owner, uint16_t id);
    void KillTimers(const PegThing* owner);
    int32_t TimerCount() const { return int32_t(mTimers.size()); }
    // One host tick: counts every timer down once, queuing the expiries.
    void Tick();

private:
    struct Timer {
        PegThing* owner;
        uint16_t id;
        uint32_t count;
        uint32_t reload;
    };

    PegMessage& slot(int32_t i) { return mSlots[size_t((mHead + i) % int32_t(mSlots.size()))]; }
    void append(const PegMessage& message);
    void grow();

    PumpFunction mPump;
    std::vector<PegMessage> mSlots; // ring buffer
    int32_t mHead = 0;
    int32_t mCount = 0;
    std::vector<Timer> mTimers;
};
