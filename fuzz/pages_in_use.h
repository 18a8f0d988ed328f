// The parts of a large block of memory that may hold anything but zeros.
// On Linux, a page of a private anonymous mapping that is neither in memory
// nor in swap has not been written since it was mapped or dropped, and reads
// as zeros; /proc/self/pagemap tells such pages apart. Comparing only the
// other pages spares a comparison, and a page fault, for each of the
// thousands of pages of a record that a small level never touches. Where the
// page map cannot be read, the whole block counts.
#pragma once

#include <cstddef>
#include <vector>

namespace startset::testing {

struct ByteRange {
  std::size_t offset;  // from the start of the block
  std::size_t length;
};

// The ranges of `bytes` bytes at `block` that may hold other bytes than
// zeros, in order and not touching one another.
std::vector<ByteRange> rangesInUse(const void* block, std::size_t bytes);

// The ranges in `a` or in `b`, merged.
std::vector<ByteRange> unionOf(const std::vector<ByteRange>& a, const std::vector<ByteRange>& b);

}  // namespace startset::testing
