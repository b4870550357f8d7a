#pragma once

// A node of the tree of rows the statistics pages build: a parent and a
// fixed number of child slots (a node holds at most capacity - 1
// children), and what the statistics table draws for the row.

#include "platform/peg/PegTypes.h"

#include <cstdint>
#include <vector>

// Row kinds.
constexpr int32_t StatRowValue = 0;
constexpr int32_t StatRowValueDimmed = 1;
constexpr int32_t StatRowStatusTitle = 2;
constexpr int32_t StatRowCounts = 3;
constexpr int32_t StatRowAction = 4;
constexpr int32_t StatRowTitle = 5;

// Status icons drawn before a section's name.
constexpr int32_t kStatIconNone = 0;
constexpr int32_t kStatIconTooHigh = 1;
constexpr int32_t kStatIconTooLow = 2;
constexpr int32_t kStatIconNotEqual = 3;
constexpr int32_t kStatIconTimeOut = 4;

constexpr int32_t kStatRowTextUnits = 32; // 31 units and the terminator

class StatRowNode {
public:
    explicit StatRowNode(int32_t capacity);
    virtual ~StatRowNode() = default;
    StatRowNode(const StatRowNode&) = delete;
    StatRowNode& operator=(const StatRowNode&) = delete;

    // Appends the node; false when count + 1 would reach the capacity.
    bool AddChild(StatRowNode* node);
    // Puts the node right after a child; false under the same limit, with
    // no children, or when after is not a child.
    bool InsertChildAfter(StatRowNode* node, const StatRowNode* after);
    // Takes the child out (it has no parent then) and closes the gap;
    // false when it is not one.
    bool RemoveChild(StatRowNode* node);
    // Null outside 0 .. count - 1.
    StatRowNode* GetChildNode(int32_t index) const;
    // Detaches every child, children's children first, counting each
    // detached node (the counter zeroed first when reset is set).
    void ClearChildren(int32_t& counter, bool reset);
    // Counts this node and all below it.
    void CountNodes(int32_t& counter, bool reset) const;
    // The node at that place of a depth-first walk in pre-order, this one
    // being 0; null when the tree is smaller.
    StatRowNode* FindByIndex(int32_t index, int32_t& counter, bool reset);
    // Empties every slot without touching the children.
    void ResetChildren();

    // Every display field as a new row has it; the name and the children
    // stay.
    void MakeFresh();

    int32_t ChildCount() const { return mCount; }
    int32_t Capacity() const { return mCapacity; }
    StatRowNode* Parent() const { return mParent; }

    int32_t kind = StatRowValue;
    int32_t icon = kStatIconNone;
    uint8_t expanded = 0;
    uint8_t highlighted = 0;
    char16_t name[kStatRowTextUnits] = {};
    // Where the table laid the row out last.
    PegRect rect{0, 0, 1, 1};
    void (*action)(StatRowNode* row) = nullptr;
    int32_t id = 0;
    char16_t value[kStatRowTextUnits] = {};
    // Counts and flag have fields of their own: a fresh row has not passed
    // and counts 0, whatever its value text held.
    int32_t firstCount = 0;
    int32_t secondCount = 0;
    int32_t passed = 0;

private:
    bool hasRoom() const { return mCount + 1 < mCapacity; }
    int32_t indexOf(const StatRowNode* node) const;

    int32_t mCount = 0;
    int32_t mCapacity;
    StatRowNode* mParent = nullptr;
    std::vector<StatRowNode*> mChildren;
};
