#include "vision/base/ZeroedBufferPool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Enough for the inspections and work heaps a load or save has in hand.
constexpr size_t kMostKept = 16;

struct Kept {
    uint8_t* buffer;
    size_t bytes;
    // The part once written: closed to the memory checker while kept, so a
    // pointer left from before is still caught.
    size_t writtenBytes;
};

struct Pool {
    std::mutex mutex;
    Kept kept[kMostKept];
    size_t count = 0;
};

// Never destroyed: inspections that outlive it at exit still give back.
Pool& pool() {
    static Pool* made = new Pool;
    return *made;
}

} // namespace

uint8_t* TakeZeroedBuffer(size_t bytes) {
    Pool& p = pool();
    {
        const std::lock_guard<std::mutex> lock(p.mutex);
        for (size_t i = p.count; i-- > 0;) {
            if (p.kept[i].bytes != bytes)
                continue;
            const Kept taken = p.kept[i];
            p.kept[i] = p.kept[--p.count];
            ASAN_UNPOISON_MEMORY_REGION(taken.buffer, taken.writtenBytes);
            return taken.buffer;
        }
    }
    return static_cast<uint8_t*>(std::calloc(bytes, 1));
}

void GiveBackZeroedBuffer(uint8_t* buffer, size_t bytes, size_t writtenBytes) {
    if (buffer == nullptr)
        return;
    writtenBytes = std::min(writtenBytes, bytes);
    Pool& p = pool();
    {
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (p.count < kMostKept) {
            std::memset(buffer, 0, writtenBytes);
            ASAN_POISON_MEMORY_REGION(buffer, writtenBytes);
            p.kept[p.count++] = {buffer, bytes, writtenBytes};
            return;
        }
    }
    std::free(buffer);
}
