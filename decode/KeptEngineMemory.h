#pragma once

// The memory of an engine's large records, kept for the next record of the
// same kind on the same thread. The Barcode tool makes a fresh engine for
// each call: megabytes taken afresh from the system cost page faults on every
// frame, more than a search that finds nothing on it. A record made in kept
// memory is constructed as in new memory; only the pages are reused.

#include <cstddef>
#include <cstdlib>
#include <new>

template <typename Record>
class KeptEngineMemory {
public:
    // A block for one Record: the kept one, or a new one; null when memory
    // runs out.
    static void* take(std::size_t size) noexcept {
        Holder& holder = kept();
        if (holder.block != nullptr && size == sizeof(Record)) {
            void* block = holder.block;
            holder.block = nullptr;
            return block;
        }
        return std::malloc(size == 0 ? 1 : size);
    }

    // Keeps the block when none is kept yet, else frees it.
    static void give(void* block) noexcept {
        if (block == nullptr)
            return;
        Holder& holder = kept();
        if (holder.block == nullptr) {
            holder.block = block;
            return;
        }
        std::free(block);
    }

    // Frees the block kept on this thread, as its end does.
    static void release() noexcept {
        Holder& holder = kept();
        std::free(holder.block);
        holder.block = nullptr;
    }

    static bool holdsBlock() noexcept { return kept().block != nullptr; }

private:
    struct Holder {
        void* block = nullptr;
        ~Holder() { std::free(block); }
    };

    static Holder& kept() noexcept {
        thread_local Holder holder;
        return holder;
    }
};

// The allocation functions of a record whose memory is kept: the record
// derives from KeptEngineAllocation<Record> and is made with new (std::nothrow).
template <typename Record>
struct KeptEngineAllocation {
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return KeptEngineMemory<Record>::take(size);
    }
    static void operator delete(void* block) noexcept { KeptEngineMemory<Record>::give(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept {
        KeptEngineMemory<Record>::give(block);
    }
};
