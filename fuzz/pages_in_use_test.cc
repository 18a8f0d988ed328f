/*
 * Checks rangesInUse on a real 10 MiB block and unionOf on a table of small range lists. The block
 * test writes a few distant bytes, expects ranges that cover them and little else, then zeroes the
 * block and expects the ranges to shrink. The upper bounds on size apply only where kPagesTold is
 * true, since elsewhere the whole block is reported.
 */
#include "fuzz/pages_in_use.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/memory.h"

namespace startset::testing {
namespace {

// Where the page map tells untouched pages apart; elsewhere whole blocks count.
#if defined(__linux__)
constexpr bool kPagesTold = true;
#else
constexpr bool kPagesTold = false;
#endif

bool covers(const std::vector<ByteRange>& ranges, std::size_t offset) {
  for (const ByteRange& range : ranges)
    if (range.offset <= offset && offset < range.offset + range.length) return true;
  return false;
}

std::size_t total(const std::vector<ByteRange>& ranges) {
  std::size_t bytes = 0;
  for (const ByteRange& range : ranges) bytes += range.length;
  return bytes;
}

TEST(PagesInUse, EveryWrittenByteLiesInARangeAndUntouchedPagesInNone) {
  constexpr std::size_t kBytes = 10 << 20;
  auto* block = static_cast<std::uint8_t*>(reserveZeroedBlock(kBytes));
  ASSERT_NE(block, nullptr);
  // With 4096-byte pages these fall in pages 0, 1, 1024 and 2559, the last being the block's final
  // page.
  const std::size_t written[] = {0, 5000, 4 << 20, kBytes - 1};
  for (const std::size_t offset : written) block[offset] = 1;

  const std::vector<ByteRange> ranges = rangesInUse(block, kBytes);
  for (const std::size_t offset : written) EXPECT_TRUE(covers(ranges, offset)) << offset;
  // The comparison is strict because ranges that merely touch should have been joined into one.
  for (std::size_t i = 1; i < ranges.size(); ++i)
    EXPECT_GT(ranges[i].offset, ranges[i - 1].offset + ranges[i - 1].length);
  // Four pages written, a few more touched around them at most.
  if (kPagesTold) {
    // Four 4 KiB pages make 16 KiB, so 64 KiB leaves room for 12 more.
    EXPECT_LE(total(ranges), std::size_t{64} << 10);
  }

  // Set back to zero, the pages are handed back and count no more.
  zeroMemory(block, kBytes);
  for (const std::size_t offset : written) EXPECT_EQ(block[offset], 0);
  if (kPagesTold) {
    // The reads just above may bring pages back in, so the bound is four 4 KiB pages and not zero.
    EXPECT_LE(total(rangesInUse(block, kBytes)), std::size_t{16} << 10);
  }
  releaseZeroedBlock(block, kBytes);
}

// In the fourth case {5, 10} stretches {0, 10} to 15 but stops short of {20, 5}. The last case
// lists its highest range first, so it fails without the sort in unionOf.
TEST(PagesInUse, UnionMergesRangesThatOverlapOrTouch) {
  const struct {
    std::vector<ByteRange> a, b, merged;
  } cases[] = {
      {{}, {}, {}},
      {{{0, 10}}, {}, {{0, 10}}},
      {{{0, 10}}, {{10, 5}}, {{0, 15}}},
      {{{0, 10}, {20, 5}}, {{5, 10}}, {{0, 15}, {20, 5}}},
      {{{30, 5}}, {{0, 4}, {8, 2}}, {{0, 4}, {8, 2}, {30, 5}}},
  };
  for (const auto& c : cases) {
    const std::vector<ByteRange> merged = unionOf(c.a, c.b);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
    ASSERT_EQ(merged.size(), c.merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) {
      EXPECT_EQ(merged[i].offset, c.merged[i].offset);
      EXPECT_EQ(merged[i].length, c.merged[i].length);
    }
  }
}

}  // namespace
}  // namespace startset::testing
