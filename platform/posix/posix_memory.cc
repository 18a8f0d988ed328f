// Zeroed blocks on POSIX systems: private anonymous mappings.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/memory.h"

namespace startset {
namespace {

// The blocks handed out, so that zeroMemory knows where whole pages may be
// handed back, and releaseZeroedBlock how long a mapping is. A full table
// only means slower clearing for further blocks, and ordinary pages.
struct Reserved {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};
Reserved reserved[16];

std::uintptr_t pageSize() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t roundUp(std::size_t bytes, std::uintptr_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

std::size_t wholePages(std::size_t bytes) { return roundUp(bytes, pageSize()); }

Reserved* freeSlot() {
  for (Reserved& slot : reserved)
    if (slot.begin == 0) return &slot;
  return nullptr;
}

void* mapZeroed(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// The large page of x86-64 and of ARM64 with 4 KB pages. Where the system's
// large pages differ, a block aligned to it merely gets ordinary pages.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// A mapping of whole large pages that starts on a large-page boundary, as the
// system needs to back it with large pages, and asks for them. Null when
// there is no address space for it.
void* mapLargePaged(std::size_t bytes) {
  const std::size_t slack = kLargePage - pageSize();
  void* wide = mapZeroed(bytes + slack);
  if (wide == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(wide);
  const std::uintptr_t aligned = roundUp(start, kLargePage);
  if (aligned > start) munmap(wide, aligned - start);
  const std::uintptr_t tail = start + bytes + slack - (aligned + bytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  // Without large pages on offer this fails and the block keeps ordinary ones.
  static_cast<void>(madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE));
  return reinterpret_cast<void*>(aligned);
}
#endif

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

void* reserveZeroedBlock(std::size_t bytes, PageSize pages) {
  Reserved* slot = freeSlot();
  std::size_t length = wholePages(bytes);
  void* block = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a block in the table can be released with a length other than the
  // one its caller knows.
  if (pages == PageSize::kLarge && slot != nullptr) {
    length = roundUp(bytes, kLargePage);
    block = mapLargePaged(length);
  }
#else
  static_cast<void>(pages);
#endif
  if (block == nullptr) {
    length = wholePages(bytes);
    block = mapZeroed(length);
  }
  if (block == nullptr) return nullptr;
  if (slot != nullptr) {
    slot->begin = reinterpret_cast<std::uintptr_t>(block);
    slot->end = slot->begin + length;
  }
  return block;
}

void releaseZeroedBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  std::size_t length = wholePages(bytes);
  for (Reserved& slot : reserved) {
    if (slot.begin != reinterpret_cast<std::uintptr_t>(block)) continue;
    length = slot.end - slot.begin;
    slot = Reserved{};
  }
  munmap(block, length);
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
