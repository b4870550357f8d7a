#pragma once

namespace Insp {

// The doubly linked lists of the engine (tools of an inspection, conditions
// of a Test tool): each node has `previous` and `next` links and the owner
// keeps the first and last node.

// Links `node` after `position`, or at the head without one.
template <class Node> void linkNodeAfter(Node*& first, Node*& last, Node* position, Node* node) {
    node->previous = position;
    node->next = position != nullptr ? position->next : first;
    if (node->next != nullptr)
        node->next->previous = node;
    else
        last = node;
    if (position != nullptr)
        position->next = node;
    else
        first = node;
}

template <class Node> void unlinkNode(Node*& first, Node*& last, Node* node) {
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        first = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    else
        last = node->previous;
    node->previous = node->next = nullptr;
}

} // namespace Insp
