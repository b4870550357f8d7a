/*
 * Holds messages in a ring that doubles when full, and turns timer counts into messages. New
 * records go behind the newest and Pop takes from the head, with slot() wrapping the index. Tick
 * queues its expiries through Push, so they arrive in order with everything else.
 */
#include "platform/peg/PegMessageQueue.h"

#include <algorithm>

PegMessageQueue::PegMessageQueue(PumpFunction pump) : mPump(pump), mSlots(kQueueSlots) {}

void PegMessageQueue::grow() {
    std::vector<PegMessage> larger(mSlots.size() * 2);
    // Copied in queue order while slot() still sees the old storage and head; only then may the
    // swap and the reset of the head follow.
    for (int32_t i = 0; i < mCount; ++i)
        larger[size_t(i)] = slot(i);
    mSlots.swap(larger);
    mHead = 0;
}

void PegMessageQueue::append(const PegMessage& message) {
    if (mCount == int32_t(mSlots.size()))
        grow();
    slot(mCount) = message;
    ++mCount;
}

void PegMessageQueue::Push(const PegMessage& message) {
    append(message);
}

bool PegMessageQueue::PushUnlessFull(const PegMessage& message) {
    // Measured against kQueueSlots, not the current storage, so growth to 82 slots does not raise
    // this limit.
    if (mCount >= kQueueSlots)
        return false;
    append(message);
    return true;
}

bool PegMessageQueue::Fold(const PegMessage& message) {
    for (int32_t i = 0; i < mCount; ++i) {
        PegMessage& queued = slot(i);
        if (queued.type == message.type && queued.target == message.target &&
            queued.datum == message.datum) {
            queued.payload = message.payload;
            return true;
        }
    }
    return PushUnlessFull(message);
}

bool PegMessageQueue::Pop(PegMessage& message) {
    // One pumped event may queue nothing, so the count is tested again after each.
    while (mCount == 0) {
        if (mPump == nullptr)
            return false;
        mPump();
    }
    message = slot(0);
    mHead = (mHead + 1) % int32_t(mSlots.size());
    --mCount;
    return true;
}

void PegMessageQueue::Purge(const PegThing* thing) {
    int32_t kept = 0;
    for (int32_t i = 0; i < mCount; ++i) {
        // kept never passes i, so moving a record forward overwrites only slots already read.
        const PegMessage m = slot(i);
        if (m.target != thing && m.source != thing)
            slot(kept++) = m;
    }
    mCount = kept;
}

void PegMessageQueue::SetTimer(PegThing* owner, uint16_t id, uint32_t count, uint32_t reload) {
    KillTimer(owner, id);
    // Tick counts down before it tests, so a count of 0 would wrap round; it is raised to 1.
    mTimers.push_back({owner, id, std::max<uint32_t>(count, 1), reload});
}

// An expiry already queued stays in the queue; Purge is what removes it.
void PegMessageQueue::KillTimer(const PegThing* owner, uint16_t id) {
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(),
                                 [&](const Timer& t) { return t.owner == owner && t.id == id; }),
                  mTimers.end());
}

void PegMessageQueue::KillTimers(const PegThing* owner) {
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(),
                                 [&](const Timer& t) { return t.owner == owner; }),
                  mTimers.end());
}

void PegMessageQueue::Tick() {
    for (size_t i = 0; i < mTimers.size();) {
        Timer& t = mTimers[i];
        if (--t.count != 0) {
            ++i;
            continue;
        }
        Push(PegMessage(kMsgTimer, t.id, t.owner));
        if (t.reload != 0) {
            t.count = t.reload;
            ++i;
        } else {
            // The next timer slides into index i, so i stays as it is.
            mTimers.erase(mTimers.begin() + std::ptrdiff_t(i));
        }
    }
}
