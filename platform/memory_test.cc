#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace startset {
namespace {

// Larger than any page, and not a whole number of them.
constexpr std::size_t kBlockBytes = 1024 * 1024 + 123;

struct Range {
  std::size_t offset;
  std::size_t length;
};

// Ranges with every combination of page-aligned and unaligned ends, ranges
// inside one page, and ranges that touch either end of the block.
const Range kRanges[] = {
    {0, kBlockBytes}, {1, kBlockBytes - 2},
    {0, 0},           {100, 300},
    {4095, 8194},     {4096, 65536},
    {12345, 600000},  {kBlockBytes - 1, 1},
    {0, 65536},       {65536, kBlockBytes - 65536},
};

// Fills the block with 0xFF, clears `range` and expects zero there and 0xFF
// everywhere else.
void expectOnlyRangeCleared(std::uint8_t* block, const Range& range) {
  std::memset(block, 0xFF, kBlockBytes);
  zeroMemory(block + range.offset, range.length);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < kBlockBytes; ++i) {
    const bool inside = i >= range.offset && i < range.offset + range.length;
    if (block[i] != (inside ? 0x00 : 0xFF)) ++wrong;
  }
  EXPECT_EQ(wrong, 0u) << "range at " << range.offset << ", " << range.length << " bytes";
}

const PageSize kPageSizes[] = {PageSize::kOrdinary, PageSize::kLarge};

TEST(ZeroMemory, ClearsExactlyTheRangeInAReservedBlock) {
  for (const PageSize pages : kPageSizes) {
    SCOPED_TRACE(pages == PageSize::kLarge ? "large pages" : "ordinary pages");
    auto* block = static_cast<std::uint8_t*>(reserveZeroedBlock(kBlockBytes, pages));
    ASSERT_NE(block, nullptr);
    for (const Range& range : kRanges) expectOnlyRangeCleared(block, range);
    releaseZeroedBlock(block, kBlockBytes);
  }
}

TEST(ZeroMemory, ClearsExactlyTheRangeInOrdinaryMemory) {
  std::vector<std::uint8_t> memory(kBlockBytes);
  for (const Range& range : kRanges) expectOnlyRangeCleared(memory.data(), range);
}

std::size_t nonZeroBytes(const std::uint8_t* block) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kBlockBytes; ++i) count += block[i] != 0;
  return count;
}

TEST(ReserveZeroedBlock, ManyBlocksAtOnceStartZeroAndClearExactly) {
  for (const PageSize pages : kPageSizes) {
    SCOPED_TRACE(pages == PageSize::kLarge ? "large pages" : "ordinary pages");
    // More blocks at once than are tracked for clearing by whole pages: the
    // others must still start zero and clear exactly.
    std::vector<std::uint8_t*> blocks;
    for (int i = 0; i < 24; ++i) {
      blocks.push_back(static_cast<std::uint8_t*>(reserveZeroedBlock(kBlockBytes, pages)));
      ASSERT_NE(blocks.back(), nullptr);
      EXPECT_EQ(nonZeroBytes(blocks.back()), 0u) << "block " << i;
    }
    for (std::uint8_t* block : blocks) expectOnlyRangeCleared(block, {1, kBlockBytes - 2});
    for (std::uint8_t* block : blocks) releaseZeroedBlock(block, kBlockBytes);

    // Blocks given back and taken again, perhaps at the same address.
    for (int round = 0; round < 3; ++round) {
      auto* block = static_cast<std::uint8_t*>(reserveZeroedBlock(kBlockBytes, pages));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(nonZeroBytes(block), 0u) << "round " << round;
      std::memset(block, 0x5A, kBlockBytes);
      releaseZeroedBlock(block, kBlockBytes);
    }
  }
}

// A block larger than any address space is refused with null, which the
// record turns into an out-of-memory report, and the refusal spoils nothing:
// blocks asked for after it, more than are tracked, still work.
TEST(ReserveZeroedBlock, ABlockNoAddressSpaceCanHoldIsNull) {
  constexpr std::size_t kBeyondAnyAddressSpace = std::numeric_limits<std::size_t>::max() / 4 * 3;
  for (const PageSize pages : kPageSizes) {
    SCOPED_TRACE(pages == PageSize::kLarge ? "large pages" : "ordinary pages");
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(reserveZeroedBlock(kBeyondAnyAddressSpace, pages), nullptr);
    auto* block = static_cast<std::uint8_t*>(reserveZeroedBlock(kBlockBytes, pages));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(nonZeroBytes(block), 0u);
    expectOnlyRangeCleared(block, {4095, 8194});
    releaseZeroedBlock(block, kBlockBytes);
  }
}

}  // namespace
}  // namespace startset
