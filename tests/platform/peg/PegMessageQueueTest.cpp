/*
 * Exercises the message queue without a window system: tests push or fold messages, let ticks fire
 * timers, and pop everything to compare the order. Key repeats and pointer moves may be refused
 * when the slots are full, while plain pushes are kept. The queue also holds the timers, whose
 * messages pass through it like the others.
 */
#include "platform/peg/PegMessageQueue.h"

#include "platform/peg/PegThing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PegMessage at(uint16_t type, int16_t x, int16_t y, PegThing* to = nullptr) {
    PegMessage m(type, 0, to);
    m.payload.point = PegPoint{x, y};
    return m;
}

// Relies on Pop returning false once a queue without a pump is empty; with a pump it could go on
// waiting.
std::vector<PegMessage> drain(PegMessageQueue& q) {
    std::vector<PegMessage> all;
    PegMessage m;
    while (q.Pop(m))
        all.push_back(m);
    return all;
}

TEST(PegMessageQueueTest, FoldKeepsOneMoveWithTheNewestPoint) {
    PegMessageQueue q;
    PegThing a, b;
    q.Push(PegMessage(kMsgKey, 'x'));
    q.Fold(at(kMsgPointerMove, 1, 1, &a));
    q.Fold(at(kMsgPointerMove, 2, 2, &b)); // another target: a move of its own
    // This folds into the first move although the one for b lies between: the message keeps its
    // place and takes the new point. A move is merged only if target and datum both match, hence
    // four messages in the end.
    q.Fold(at(kMsgPointerMove, 3, 3, &a));
    PegMessage otherDatum = at(kMsgPointerMove, 4, 4, &a);
    otherDatum.datum = kThingVisible;
    q.Fold(otherDatum);
    const auto all = drain(q);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].type, kMsgKey);
    EXPECT_EQ(all[1].payload.point, (PegPoint{3, 3}));
    EXPECT_EQ(all[2].target, &b);
    EXPECT_EQ(all[3].payload.point, (PegPoint{4, 4}));
}

TEST(PegMessageQueueTest, AFullQueueDropsOnlyMovesAndRepeats) {
    PegMessageQueue q;
    for (int32_t i = 0; i < kQueueSlots; ++i)
        EXPECT_TRUE(q.PushUnlessFull(PegMessage(kMsgKey, 'r')));
    EXPECT_FALSE(q.PushUnlessFull(PegMessage(kMsgKey, 'r')));
    // No move is waiting that this one could merge with, and no slot is free, so it is refused.
    EXPECT_FALSE(q.Fold(at(kMsgPointerMove, 9, 9)));
    const uint16_t kept[] = {kMsgLeftDown, kMsgLeftUp, kMsgRightDown, kMsgRightUp,
                             kMsgTimer,    kMsgExit,   kMsgDraw};
    // Push goes beyond kQueueSlots, so these seven stand behind the repeats in the order they
    // came.
    for (uint16_t type : kept)
        q.Push(PegMessage(type));
    const auto all = drain(q);
    ASSERT_EQ(all.size(), size_t(kQueueSlots) + 7);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(all[size_t(kQueueSlots) + i].type, kept[i]);
    // Once drained the slots serve again, in order.
    q.Push(PegMessage(kMsgDraw, 1));
    q.Push(PegMessage(kMsgDraw, 2));
    const auto again = drain(q);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].datum, 1);
}

TEST(PegMessageQueueTest, PopPumpsWhileEmpty) {
    // The pump is a lambda without captures and reaches only statics. The count is reset below
    // because a static keeps its value when the test is run again.
    static PegMessageQueue* queue;
    static int pumped;
    pumped = 0;
    PegMessageQueue q([] {
        if (++pumped == 3)
            queue->Push(PegMessage(kMsgDraw));
    });
    queue = &q;
    PegMessage m;
    // The first two pumps add nothing, so Pop has to call the pump again until the third brings a
    // message.
    ASSERT_TRUE(q.Pop(m));
    EXPECT_EQ(m.type, kMsgDraw);
    EXPECT_EQ(pumped, 3);
}

TEST(PegMessageQueueTest, TimersFireAfterTheirTicksAndReload) {
    PegMessageQueue q;
    PegThing owner;
    q.SetTimer(&owner, 1, 3, 2); // at ticks 3, 5, 7 ...
    q.SetTimer(&owner, 2, 2, 0); // once, at tick 2
    std::vector<std::pair<int, uint16_t>> fired;
    for (int tick = 1; tick <= 7; ++tick) {
        q.Tick();
        PegMessage m;
        while (!q.IsEmpty() && q.Pop(m)) {
            EXPECT_EQ(m.type, kMsgTimer);
            EXPECT_EQ(m.target, &owner);
            fired.push_back({tick, m.datum});
        }
    }
    const std::vector<std::pair<int, uint16_t>> want = {{2, 2}, {3, 1}, {5, 1}, {7, 1}};
    EXPECT_EQ(fired, want);
    // The timer without a reload is gone after firing at tick 2; the repeating one remains.
    EXPECT_EQ(q.TimerCount(), 1);
    q.SetTimer(&owner, 1, 1, 1); // setting again restarts, never doubles
    EXPECT_EQ(q.TimerCount(), 1);
    q.KillTimer(&owner, 1);
    q.Tick();
    EXPECT_TRUE(q.IsEmpty());
}

TEST(PegMessageQueueTest, PurgeRemovesOnlyTheThingsMessages) {
    PegMessageQueue q;
    PegThing a, b;
    q.Push(PegMessage(kMsgDraw, 1, &a));
    q.Push(PegMessage(kMsgDraw, 2, &b));
    PegMessage fromA(kMsgDraw, 3, &b);
    // Purge looks at the source as well as the target, so a message sent by a to b goes too and no
    // pointer to a is left in the queue.
    fromA.source = &a;
    q.Push(fromA);
    q.Purge(&a);
    const auto all = drain(q);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].datum, 2);
}

// Types below 128 (copy is 36: low bits 4) and the program's own types from
// 16384 on only share the notification arithmetic.
TEST(PegMessageTest, OnlyTypes128To16383AreNotifications) {
    // The id and code count only where signal is true. 196 is 128 + 16 * 4 + 4, so id 4 and code
    // 4; 116 has the same low bits but lies below 128.
    struct Case {
        uint16_t type;
        bool signal;
        uint16_t id, code;
    } const cases[] = {
        {36, false, 0, 0},       {127, false, 0, 0},   {128, true, 0, 0},
        {196, true, 4, 4},       {212, true, 5, 4},    {116, false, 0, 0},
        {16383, true, 1015, 15}, {16384, false, 0, 0}, {16612 + 16 * 4, false, 0, 0},
        {65535, false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSignal(c.type), c.signal) << c.type;
        if (c.signal) {
            EXPECT_EQ(SignalId(c.type), c.id) << c.type;
            EXPECT_EQ(SignalCode(c.type), c.code) << c.type;
            EXPECT_EQ(SignalType(c.id, c.code), c.type);
        }
    }
}

} // namespace
