#pragma once

#include <cstddef>
#include <cstdint>

// Zeroed buffers given back are kept for the next request of their size. A
// fresh large one costs the system's mapping and, under the memory checker,
// the marking of all its bytes twice; clearing the part a heap wrote costs
// only that part. A buffer taken holds only zeros, as calloc gives it.

// A buffer of `bytes` zeros, kept or fresh; nullptr when none can be had.
uint8_t* TakeZeroedBuffer(size_t bytes);
// A buffer from TakeZeroedBuffer of `bytes`, of which only the first
// `writtenBytes` may have been written since: cleared and kept while there
// is room, freed otherwise. Null is ignored.
void GiveBackZeroedBuffer(uint8_t* buffer, size_t bytes, size_t writtenBytes);
