// Zeroed blocks on POSIX systems: private anonymous mappings.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/memory.h"
#include "platform/zeroed_blocks.h"

namespace startset {
namespace {

std::size_t wholePages(std::size_t bytes) { return roundUp(bytes, pageSize()); }

void* mapZeroed(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// A mapping of whole large pages that starts on a large-page boundary, as the
// system needs to back it with large pages, and asks for them. Null when
// there is no address space for it.
void* mapLargePaged(std::size_t bytes) {
  const std::size_t slack = kLargePageBytes - pageSize();
  void* wide = mapZeroed(bytes + slack);
  if (wide == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(wide);
  const std::uintptr_t aligned = roundUp(start, kLargePageBytes);
  if (aligned > start) munmap(wide, aligned - start);
  const std::uintptr_t tail = start + bytes + slack - (aligned + bytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  // Without large pages on offer this fails and the block keeps ordinary ones.
  static_cast<void>(madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE));
  return reinterpret_cast<void*>(aligned);
}
#endif

}  // namespace

std::uintptr_t pageSize() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// Pages of a private anonymous mapping, dropped, read as zeros and are backed
// with memory only when they are written again.
bool renewWholePages(void* pages, std::size_t bytes) {
#if defined(__linux__)
  return madvise(pages, bytes, MADV_DONTNEED) == 0;
#else
  // Elsewhere the pages may keep their contents; writing zeros is the safe way.
  static_cast<void>(pages);
  static_cast<void>(bytes);
  return false;
#endif
}

void* reserveZeroedBlock(std::size_t bytes, PageSize pages) {
  std::size_t length = wholePages(bytes);
  void* block = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a block in the table can be released with a length other than the
  // one its caller knows.
  if (pages == PageSize::kLarge && canNoteBlock()) {
    length = roundUp(bytes, kLargePageBytes);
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
  noteBlock(block, length);
  return block;
}

bool choosePages(void* block, PageSize pages) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a block in the table is known to lie on whole large pages.
  const std::size_t length = notedLength(block);
  if (block == nullptr || length == 0) return false;
  return madvise(block, length, pages == PageSize::kLarge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE) == 0;
#else
  static_cast<void>(block);
  static_cast<void>(pages);
  return false;
#endif
}

void releaseZeroedBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  const std::size_t noted = forgetBlock(block);
  munmap(block, noted != 0 ? noted : wholePages(bytes));
}

}  // namespace startset
