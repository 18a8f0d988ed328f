// Zeroed blocks from the C heap, for systems without a memory layer of their
// own. Correct everywhere; clearing writes every byte.
#include <cstdlib>
#include <cstring>

#include "platform/memory.h"

namespace startset {

void* reserveZeroedBlock(std::size_t bytes, PageSize) { return std::calloc(1, bytes); }

void releaseZeroedBlock(void* block, std::size_t) { std::free(block); }

void zeroMemory(void* data, std::size_t bytes) { std::memset(data, 0, bytes); }

}  // namespace startset
