#pragma once

// A node of the tree of rows the statistics pages build: a parent and a
// fixed number of child slots. A node holds at most capacity - 1 children.

#include <cstdint>
#include <vector>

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

    int32_t ChildCount() const { return mCount; }
    int32_t Capacity() const { return mCapacity; }
    StatRowNode* Parent() const { return mParent; }

private:
    bool hasRoom() const { return mCount + 1 < mCapacity; }
    int32_t indexOf(const StatRowNode* node) const;

    int32_t mCount = 0;
    int32_t mCapacity;
    StatRowNode* mParent = nullptr;
    std::vector<StatRowNode*> mChildren;
};
