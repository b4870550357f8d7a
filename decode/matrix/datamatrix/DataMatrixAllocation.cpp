#include "decode/matrix/datamatrix/DataMatrixAllocation.h"

#include <cstdlib>

namespace DataMatrix {

namespace {

void* zeroedAllocation(size_t bytes) {
    return std::calloc(1, bytes);
}

} // namespace

Allocator allocator = zeroedAllocation;

void* allocate(size_t bytes) {
    return allocator(bytes > 0 ? bytes : 1);
}

void release(void* memory) {
    std::free(memory);
}

} // namespace DataMatrix
