// Zeroed blocks on POSIX systems: private anonymous mappings.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/memory.h"

namespace startset {
namespace {

// The blocks handed out, so that zeroMemory knows where whole pages may be
// handed back. A full table only means slower clearing for further blocks.
struct Reserved {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};
Reserved reserved[16];

std::uintptr_t pageSize() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t wholePages(std::size_t bytes) {
  const std::uintptr_t page = pageSize();
  return (bytes + page - 1) / page * page;
}

bool insideReserved(std::uintptr_t begin, std::uintptr_t end) {
  for (const Reserved& block : reserved)
    if (block.begin != 0 && block.begin <= begin && end <= block.end) return true;
  return false;
}

// Replaces whole pages of a private anonymous mapping with zero pages, which
// the system backs with memory only when they are written again.
bool dropPages(void* pages, std::size_t bytes) {
#if defined(__linux__)
  return madvise(pages, bytes, MADV_DONTNEED) == 0;
#else
  // Elsewhere the pages may keep their contents; writing zeros is the safe way.
  static_cast<void>(pages);
  static_cast<void>(bytes);
  return false;
#endif
}

}  // namespace

void* reserveZeroedBlock(std::size_t bytes) {
  void* block = mmap(nullptr, wholePages(bytes), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  for (Reserved& slot : reserved) {
    if (slot.begin != 0) continue;
    slot.begin = reinterpret_cast<std::uintptr_t>(block);
    slot.end = slot.begin + wholePages(bytes);
    break;
  }
  return block;
}

void releaseZeroedBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  for (Reserved& slot : reserved)
    if (slot.begin == reinterpret_cast<std::uintptr_t>(block)) slot = Reserved{};
  munmap(block, wholePages(bytes));
}

void zeroMemory(void* data, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + bytes;
  const std::uintptr_t page = pageSize();
  const std::uintptr_t firstPage = (begin + page - 1) / page * page;
  const std::uintptr_t lastPage = end / page * page;
  if (firstPage < lastPage && insideReserved(begin, end) &&
      dropPages(reinterpret_cast<void*>(firstPage), lastPage - firstPage)) {
    std::memset(data, 0, firstPage - begin);
    std::memset(reinterpret_cast<void*>(lastPage), 0, end - lastPage);
    return;
  }
  std::memset(data, 0, bytes);
}

}  // namespace startset
