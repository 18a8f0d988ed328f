// How zeroed blocks sit in the address space on POSIX systems.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/memory.h"
#include "tests/level_builder.h"
#include "tests/level_test_support.h"
#include "tests/memory_file_system.h"

namespace startset {
namespace {

// Larger than a large page, and not a whole number of them.
constexpr std::size_t kBlockBytes = (std::size_t{5} << 20) + 123;
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The pages of [begin, begin + bytes) that are still mapped.
std::size_t mappedPages(const std::uint8_t* begin, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t mapped = 0;
  for (std::size_t offset = 0; offset < bytes; offset += page) {
    // msync fails with ENOMEM exactly where nothing is mapped.
    void* at = const_cast<std::uint8_t*>(begin + offset);
    if (msync(at, page, MS_ASYNC) == 0 || errno != ENOMEM) ++mapped;
  }
  return mapped;
}

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

TEST(PosixZeroedBlock, ReleasingABlockUnmapsAllOfIt) {
  // More blocks than the table that tracks them, so that blocks outside it
  // are released too. They are released in the order they were reserved, so
  // that no block still held lies where an earlier one may have reached.
  for (const PageSize pages : {PageSize::kOrdinary, PageSize::kLarge}) {
    SCOPED_TRACE(pages == PageSize::kLarge ? "large pages" : "ordinary pages");
    // A block with large pages may be mapped up to the next large page.
    const std::size_t extent =
        roundUp(kBlockBytes,
                pages == PageSize::kLarge ? kLargePage : static_cast<std::size_t>(getpagesize()));
    std::vector<std::uint8_t*> blocks;
    for (int i = 0; i < 20; ++i) {
      blocks.push_back(static_cast<std::uint8_t*>(reserveZeroedBlock(kBlockBytes, pages)));
      ASSERT_NE(blocks.back(), nullptr);
      blocks.back()[kBlockBytes - 1] = 1;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      releaseZeroedBlock(blocks[i], kBlockBytes);
      EXPECT_EQ(mappedPages(blocks[i], extent), 0u) << "block " << i;
    }
  }
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// The kilobytes of large pages backing the mappings that overlap
// [begin, begin + bytes), by /proc/self/smaps.
std::size_t largePagedKib(const void* begin, std::size_t bytes) {
  const auto from = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t to = from + bytes;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool overlaps = false;
  std::size_t kib = 0;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> start >> dash >> end && dash == '-') {
      overlaps = start < to && from < end;
      continue;
    }
    std::size_t value = 0;
    if (overlaps && line.rfind("AnonHugePages:", 0) == 0 &&
        std::istringstream(line.substr(14)) >> value)
      kib += value;
  }
  return kib;
}

TEST(PosixZeroedBlock, ABlockToldToUseOrdinaryPagesGetsNoLargeOnes) {
  // Where a block asked for with large pages gets some, the count below
  // can tell them; where it gets none, a count of none proves nothing.
  void* control = reserveZeroedBlock(kBlockBytes, PageSize::kLarge);
  ASSERT_NE(control, nullptr);
  std::memset(control, 1, kBlockBytes);
  const std::size_t controlKib = largePagedKib(control, kBlockBytes);
  releaseZeroedBlock(control, kBlockBytes);
  if (controlKib == 0) GTEST_SKIP() << "this system gave a block no large pages";

  void* block = reserveZeroedBlock(kBlockBytes, PageSize::kLarge);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(choosePages(block, PageSize::kOrdinary));
  std::memset(block, 1, kBlockBytes);
  EXPECT_EQ(largePagedKib(block, kBlockBytes), 0u);
  releaseZeroedBlock(block, kBlockBytes);
}

TEST(PosixZeroedBlock, ALevelShorterThanALargePageIsReadOntoOrdinaryPages) {
  // A record that held a level on large pages before, as a second load sees.
  LevelPtr level = newLevel();
  clearLevel(*level);
  clearLevelFor(*level, UINT64_MAX);
  std::memset(level.get(), 1, sizeof(Level));
  level->textiles = nullptr;
  level->samples = nullptr;
  testing::MemoryFileSystem files;
  const testing::BuiltLevel demo = testing::buildLevel(testing::demoLevel());
  ASSERT_LT(demo.bytes.size(), kLargePage);
  files.files["demo.phd"] = demo.bytes;
  ASSERT_EQ(testing::loadNamed(*level, "demo.phd", files).result, LevelResult::kDone);
  EXPECT_EQ(largePagedKib(level.get(), sizeof(Level)), 0u);
}

TEST(PosixZeroedBlock, ABlockWithLargePagesStartsOnALargePage) {
  // The system backs only aligned, whole large pages with large pages.
  for (int i = 0; i < 4; ++i) {
    void* block = reserveZeroedBlock(kBlockBytes, PageSize::kLarge);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kLargePage, 0u);
    releaseZeroedBlock(block, kBlockBytes);
  }
}
#endif

}  // namespace
}  // namespace startset
