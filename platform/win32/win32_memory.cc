// Zeroed blocks on Windows: committed address space of their own, whose pages
// the system supplies, already zero, only when they are first touched.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/compiler.h"
#include "platform/failure.h"
#include "platform/memory.h"

namespace startset {
namespace {

// The blocks handed out, so that zeroMemory knows where whole pages may be
// handed back, and releaseZeroedBlock that a block is the system's. A full
// table only means slower clearing for further blocks.
struct Reserved {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};
Reserved reserved[16];

std::uintptr_t pageSize() {
  static const std::uintptr_t size = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<std::uintptr_t>(info.dwPageSize);
  }();
  return size;
}

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

Reserved* freeSlot() {
  for (Reserved& slot : reserved)
    if (slot.begin == 0) return &slot;
  return nullptr;
}

bool insideReserved(std::uintptr_t begin, std::uintptr_t end) {
  for (const Reserved& block : reserved)
    if (block.begin != 0 && block.begin <= begin && end <= block.end) return true;
  return false;
}

// The whole block is committed at once: the system charges it against its
// memory but backs a page only when it is first touched, so a level that uses
// a few megabytes of the record costs a few megabytes. Committing page by
// page as the record fills would move running out of memory from here, where
// it is reported, to any write into the record.
void* commitOrdinary(std::size_t bytes) {
  return VirtualAlloc(nullptr, roundUp(bytes, pageSize()), MEM_RESERVE | MEM_COMMIT,
                      PAGE_READWRITE);
}

// Large pages are backed in full when the block is made and never paged out.
// The system grants them only to a process whose user holds the right to lock
// pages in memory and has it enabled; for every other process this fails at
// once and the block gets ordinary pages.
void* commitLarge(std::size_t bytes) {
  const SIZE_T large = GetLargePageMinimum();
  if (large == 0) return nullptr;
  return VirtualAlloc(nullptr, roundUp(bytes, large), MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES,
                      PAGE_READWRITE);
}

// Replaces whole pages with fresh zero pages that are backed again only when
// touched. False, with nothing changed, where the pages cannot be handed back
// (large pages); then they are to be written with zeros.
bool renewPages(void* pages, std::size_t bytes) {
  if (!VirtualFree(pages, bytes, MEM_DECOMMIT)) return false;
  // The charge just given back is taken again; only another process taking
  // it in between makes this fail, and then the pages cannot be used at all.
  if (VirtualAlloc(pages, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr)
    throw EOutOfMemory(STARTSET_RETURN_ADDRESS());
  return true;
}

}  // namespace

void* reserveZeroedBlock(std::size_t bytes, PageSize pages) {
  Reserved* slot = freeSlot();
  // Only a block in the table may take more than ordinary pages' rounding.
  void* block = pages == PageSize::kLarge && slot != nullptr ? commitLarge(bytes) : nullptr;
  std::size_t length = 0;
  if (block != nullptr) {
    length = roundUp(bytes, GetLargePageMinimum());
  } else {
    block = commitOrdinary(bytes);
    length = roundUp(bytes, pageSize());
  }
  if (block == nullptr) return nullptr;
  if (slot != nullptr) {
    slot->begin = reinterpret_cast<std::uintptr_t>(block);
    slot->end = slot->begin + length;
  }
  return block;
}

void releaseZeroedBlock(void* block, std::size_t) {
  if (block == nullptr) return;
  for (Reserved& slot : reserved)
    if (slot.begin == reinterpret_cast<std::uintptr_t>(block)) slot = Reserved{};
  // Releasing takes the whole reservation, whatever its length.
  VirtualFree(block, 0, MEM_RELEASE);
}

void zeroMemory(void* data, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + bytes;
  const std::uintptr_t page = pageSize();
  const std::uintptr_t firstPage = (begin + page - 1) / page * page;
  const std::uintptr_t lastPage = end / page * page;
  if (firstPage < lastPage && insideReserved(begin, end) &&
      renewPages(reinterpret_cast<void*>(firstPage), lastPage - firstPage)) {
    std::memset(data, 0, firstPage - begin);
    std::memset(reinterpret_cast<void*>(lastPage), 0, end - lastPage);
    return;
  }
  std::memset(data, 0, bytes);
}

}  // namespace startset
