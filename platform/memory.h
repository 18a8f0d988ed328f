// Large blocks of memory that cost only the pages written to them, and that
// can be set back to zero at the cost of what was written since.
#pragma once

#include <cstddef>

namespace startset {

// The pages that back a block. Large pages (2 MB on x86-64 Linux) cost the
// system far less per byte to supply, fill and read, but each one that is
// touched at all is backed in full. Where the system offers none, or has none
// free, a block asked for with large pages gets ordinary ones.
enum class PageSize { kOrdinary, kLarge };

// The large page of x86-64 and of ARM64 with 4 KB pages. Where the system's
// large pages differ, a block aligned to it merely gets ordinary pages.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of `bytes` (> 0) bytes, all zero. The system gives a page of it
// memory only when the page is first written. Null when it cannot be had.
void* reserveZeroedBlock(std::size_t bytes, PageSize pages = PageSize::kOrdinary);

// Asks that the pages of a block from reserveZeroedBlock that are first
// written from now on be backed with `pages`; pages already written keep
// theirs. False where the system cannot change a block's pages: then nothing
// changes.
bool choosePages(void* block, PageSize pages);

// Gives back a block from reserveZeroedBlock; `bytes` as it was reserved.
void releaseZeroedBlock(void* block, std::size_t bytes);

// Sets `bytes` bytes at `data` to zero. Whole pages that lie in a block from
// reserveZeroedBlock are handed back to the system rather than written, so
// that clearing such a block costs what was written to it, not its length.
void zeroMemory(void* data, std::size_t bytes);

}  // namespace startset
