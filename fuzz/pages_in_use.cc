/*
 * Asks the kernel which pages of a block are present or swapped and turns them into byte ranges
 * counted from the block's start. Both rangesInUse and unionOf build their results through append,
 * which looks only at the last range, so ranges must reach it in order of offset. Off Linux, or
 * when the page map cannot be read, a single range spans the block.
 */
#include "fuzz/pages_in_use.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace startset::testing {
namespace {

// Adds a range, joining it to the last one when they touch.
void append(std::vector<ByteRange>& ranges, std::size_t offset, std::size_t length) {
  if (length == 0) return;
  if (!ranges.empty() && ranges.back().offset + ranges.back().length >= offset) {
    // The larger end wins because the new range may lie inside the last one: {0, 10} followed by
    // {2, 3} stays {0, 10}.
    const std::size_t end = std::max(ranges.back().offset + ranges.back().length, offset + length);
    ranges.back().length = end - ranges.back().offset;
    return;
  }
  ranges.push_back({offset, length});
}

}  // namespace

std::vector<ByteRange> rangesInUse(const void* block, std::size_t bytes) {
#if defined(__linux__)
  constexpr std::uint64_t kPresent = 1ull << 63;
  constexpr std::uint64_t kSwapped = 1ull << 62;
  // Opened once and kept for the life of the process; pread takes its own offset, so calls share
  // no file position.
  static const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t end = begin + bytes;
  const std::uintptr_t first = begin / page;
  // The end is rounded up so that partly covered pages count: with 4096-byte pages, 10 bytes at
  // address 4090 touch 2 pages.
  const std::size_t pages = (end + page - 1) / page - first;

  std::vector<std::uint64_t> entries(pages);
  const auto wanted = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
  // The page map has one 64-bit entry per virtual page, so the first page's number times 8 is the
  // file offset. A short read counts as a failure, as the entries it left at zero would pass for
  // untouched pages.
  if (pagemap >= 0 && pread(pagemap, entries.data(), static_cast<std::size_t>(wanted),
                            static_cast<off_t>(first * sizeof(std::uint64_t))) == wanted) {
    std::vector<ByteRange> ranges;
    for (std::size_t i = 0; i < pages; ++i) {
      if ((entries[i] & (kPresent | kSwapped)) == 0) continue;
      // The first and last pages may stick out of the block, so both ends are clipped to it before
      // they become offsets.
      const std::uintptr_t from = std::max(begin, (first + i) * page);
      const std::uintptr_t to = std::min(end, (first + i + 1) * page);
      append(ranges, from - begin, to - from);
    }
    return ranges;
  }
#else
  static_cast<void>(block);
#endif
  return {{0, bytes}};
}

std::vector<ByteRange> unionOf(const std::vector<ByteRange>& a, const std::vector<ByteRange>& b) {
  std::vector<ByteRange> all = a;
  all.insert(all.end(), b.begin(), b.end());
  // Sorting by offset is what lets append join ranges by looking at the last one alone.
  std::sort(all.begin(), all.end(),
            [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
  std::vector<ByteRange> merged;
  for (const ByteRange& range : all) append(merged, range.offset, range.length);
  return merged;
}

}  // namespace startset::testing
