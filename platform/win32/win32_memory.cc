// Zeroed blocks on Windows: committed address space of their own, whose pages
// the system supplies, already zero, only when they are first touched.
#include <windows.h>

#include <cstdint>

#include "platform/compiler.h"
#include "platform/failure.h"
#include "platform/memory.h"
#include "platform/zeroed_blocks.h"

namespace startset {
namespace {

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

}  // namespace

std::uintptr_t pageSize() {
  static const std::uintptr_t size = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<std::uintptr_t>(info.dwPageSize);
  }();
  return size;
}

// Large pages cannot be decommitted; their block is written with zeros.
bool renewWholePages(void* pages, std::size_t bytes) {
  if (!VirtualFree(pages, bytes, MEM_DECOMMIT)) return false;
  // The charge just given back is taken again; only another process taking
  // it in between makes this fail, and then the pages cannot be used at all.
  if (VirtualAlloc(pages, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr)
    throw EOutOfMemory(STARTSET_RETURN_ADDRESS());
  return true;
}

void* reserveZeroedBlock(std::size_t bytes, PageSize pages) {
  // Only a block in the table may take more than ordinary pages' rounding.
  void* block = pages == PageSize::kLarge && canNoteBlock() ? commitLarge(bytes) : nullptr;
  std::size_t length = 0;
  if (block != nullptr) {
    length = roundUp(bytes, GetLargePageMinimum());
  } else {
    block = commitOrdinary(bytes);
    length = roundUp(bytes, pageSize());
  }
  if (block == nullptr) return nullptr;
  noteBlock(block, length);
  return block;
}

// A block's pages are fixed when it is committed.
bool choosePages(void*, PageSize) { return false; }

void releaseZeroedBlock(void* block, std::size_t) {
  if (block == nullptr) return;
  forgetBlock(block);
  // Releasing takes the whole reservation, whatever its length.
  VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace startset
