/*
 * Keeps a tree of rows through plain pointers: a node has a fixed-size slot vector whose first
 * mCount entries are its children and whose rest is null. Nodes are linked and unlinked here but
 * not deleted, so their lifetime stays the caller's concern. The recursive walks share one counter
 * passed by reference, which only the outermost call may reset.
 */
#include "shell/menu/StatRowNode.h"

#include <algorithm>

// A negative capacity becomes 0. mCapacity is declared before mChildren, so the vector gets the
// corrected size.
StatRowNode::StatRowNode(int32_t capacity)
    : mCapacity(std::max(0, capacity)), mChildren(size_t(mCapacity), nullptr) {}

int32_t StatRowNode::indexOf(const StatRowNode* node) const {
    for (int32_t i = 0; i < mCount; ++i) {
        if (mChildren[size_t(i)] == node)
            return i;
    }
    return -1;
}

bool StatRowNode::AddChild(StatRowNode* node) {
    if (node == nullptr || !hasRoom())
        return false;
    mChildren[size_t(mCount++)] = node;
    node->mParent = this;
    return true;
}

bool StatRowNode::InsertChildAfter(StatRowNode* node, const StatRowNode* after) {
    if (node == nullptr || !hasRoom() || mCount == 0)
        return false;
    const int32_t at = indexOf(after);
    if (at < 0)
        return false;
    // The insert makes the vector one slot too long, and dropping the last slot, null because
    // hasRoom() held, restores its size: A, B, null, null becomes A, X, B, null.
    mChildren.insert(mChildren.begin() + at + 1, node);
    mChildren.pop_back();
    ++mCount;
    node->mParent = this;
    return true;
}

bool StatRowNode::RemoveChild(StatRowNode* node) {
    const int32_t at = indexOf(node);
    if (at < 0)
        return false;
    node->mParent = nullptr;
    mChildren.erase(mChildren.begin() + at);
    mChildren.push_back(nullptr);
    --mCount;
    return true;
}

StatRowNode* StatRowNode::GetChildNode(int32_t index) const {
    return index >= 0 && index < mCount ? mChildren[size_t(index)] : nullptr;
}

void StatRowNode::ClearChildren(int32_t& counter, bool reset) {
    if (reset)
        counter = 0;
    for (int32_t i = 0; i < mCount; ++i) {
        StatRowNode* child = mChildren[size_t(i)];
        child->ClearChildren(counter, false);
        child->mParent = nullptr;
        ++counter;
    }
    ResetChildren();
}

void StatRowNode::CountNodes(int32_t& counter, bool reset) const {
    if (reset)
        counter = 0;
    ++counter;
    for (int32_t i = 0; i < mCount; ++i)
        mChildren[size_t(i)]->CountNodes(counter, false);
}

StatRowNode* StatRowNode::FindByIndex(int32_t index, int32_t& counter, bool reset) {
    if (reset)
        counter = 0;
    // For a root with children A and B, and A1 under A, the numbers are 0 for the root, 1 for A, 2
    // for A1 and 3 for B; index 2 stops the walk at A1.
    if (counter++ == index)
        return this;
    for (int32_t i = 0; i < mCount; ++i) {
        if (StatRowNode* found = mChildren[size_t(i)]->FindByIndex(index, counter, false))
            return found;
    }
    return nullptr;
}

void StatRowNode::ResetChildren() {
    std::fill(mChildren.begin(), mChildren.end(), nullptr);
    mCount = 0;
}

void StatRowNode::MakeFresh() {
    kind = StatRowValue;
    icon = kStatIconNone;
    expanded = 0;
    highlighted = 0;
    rect = PegRect(0, 0, 1, 1);
    action = nullptr;
    id = 0;
    value[0] = 0;
    firstCount = 0;
    secondCount = 0;
    passed = 0;
}
