// The portable half of zeroed blocks: the table of blocks handed out and the
// clearing that renews a block's whole pages and writes zeros only at its
// edges.
#include "platform/memory.h"

#include <cstring>

#include "platform/zeroed_blocks.h"

namespace startset {
namespace {

struct Noted {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};
// A `begin` of 0 marks a free slot, so the table starts out empty through static initialisation.
Noted noted[16];

Noted* freeSlot() {
  for (Noted& slot : noted)
    if (slot.begin == 0) return &slot;
  return nullptr;
}

// The range must lie within a single noted block. Ends are exclusive, so a range that stops
// exactly at the block's end still counts.
bool insideNoted(std::uintptr_t begin, std::uintptr_t end) {
  for (const Noted& block : noted)
    if (block.begin != 0 && block.begin <= begin && end <= block.end) return true;
  return false;
}

}  // namespace

bool canNoteBlock() { return freeSlot() != nullptr; }

// With the table full the block goes unnoted, and zeroMemory then clears it by writing every byte.
void noteBlock(void* block, std::size_t length) {
  Noted* slot = freeSlot();
  if (slot == nullptr) return;
  slot->begin = reinterpret_cast<std::uintptr_t>(block);
  slot->end = slot->begin + length;
}

// Null matches a free slot, whose length is 0, the same answer as for an unknown block.
std::size_t notedLength(const void* block) {
  for (const Noted& slot : noted)
    if (slot.begin == reinterpret_cast<std::uintptr_t>(block)) return slot.end - slot.begin;
  return 0;
}

std::size_t forgetBlock(void* block) {
  std::size_t length = 0;
  for (Noted& slot : noted) {
    if (slot.begin != reinterpret_cast<std::uintptr_t>(block)) continue;
    length = slot.end - slot.begin;
    slot = Noted{};
  }
  return length;
}

void zeroMemory(void* data, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + bytes;
  const std::uintptr_t page = pageSize();
  // The start is rounded up and the end down to page bounds. With 4096-byte pages, 4095 to 12289
  // gives 4096 and 12288: two whole pages, and one byte over at each edge.
  const std::uintptr_t firstPage = (begin + page - 1) / page * page;
  const std::uintptr_t lastPage = end / page * page;
  // A range inside one page, say 100 to 400, gives 4096 and 0 and fails the first test. If the
  // renewal is refused, the memset below clears the whole range instead.
  if (firstPage < lastPage && insideNoted(begin, end) &&
      renewWholePages(reinterpret_cast<void*>(firstPage), lastPage - firstPage)) {
    std::memset(data, 0, firstPage - begin);
    std::memset(reinterpret_cast<void*>(lastPage), 0, end - lastPage);
    return;
  }
  std::memset(data, 0, bytes);
}

}  // namespace startset
