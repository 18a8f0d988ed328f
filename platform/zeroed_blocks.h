// What the systems' zeroed blocks share with the portable code in memory.cc:
// each system supplies its page size and the one step that hands whole pages
// back; the table of blocks handed out and the clearing arithmetic are
// written once, in memory.cc.
#pragma once

#include <cstddef>
#include <cstdint>

namespace startset {

// The system's ordinary page size in bytes.
std::uintptr_t pageSize();

// Replaces the whole pages of `bytes` bytes at `pages`, both multiples of
// pageSize() and inside one block from reserveZeroedBlock, with fresh zero
// pages that the system backs again only when they are touched. False, with
// nothing changed, where the system cannot hand them back; then they are to
// be written with zeros.
bool renewWholePages(void* pages, std::size_t bytes);

inline std::size_t roundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// The blocks handed out, so that zeroMemory knows where whole pages may be
// renewed and a system can tell how long a block of its own is. The table
// holds 16; a full table only means slower clearing for further blocks, and
// ordinary pages, since only a block in it may be longer than its caller
// knows.
bool canNoteBlock();
void noteBlock(void* block, std::size_t length);
// The block's length as noted, or 0 when it is not in the table.
std::size_t notedLength(const void* block);
// Forgets the block; its length as noted, or 0 when it was not in the table.
std::size_t forgetBlock(void* block);

}  // namespace startset
