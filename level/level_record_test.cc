#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "level/level.h"
#include "tests/level_test_support.h"

namespace startset {
namespace {

// Writes 0xA5 over every byte of the record except its two block pointers,
// and gives it blocks of its own to release.
void scribble(Level& level) {
  std::memset(&level, 0xA5, sizeof level);
  level.textiles = static_cast<std::uint8_t*>(std::malloc(16));
  level.samples = static_cast<std::uint8_t*>(std::malloc(16));
}

TEST(ClearLevel, ZeroesEveryByteOfARecordFromNewLevel) {
  // Clearing alone, and clearing with the pages then chosen for levels that
  // get ordinary pages, large pages, and those of a length not known.
  const struct {
    const char* name;
    std::function<void(Level&)> clear;
  } clears[] = {
      {"clearLevel", [](Level& level) { clearLevel(level); }},
      {"for 92 KB",
       [](Level& level) {
         clearLevel(level);
         clearLevelFor(level, 92 * 1024);
       }},
      {"for 3 MB",
       [](Level& level) {
         clearLevel(level);
         clearLevelFor(level, 3 << 20);
       }},
      {"for unknown",
       [](Level& level) {
         clearLevel(level);
         clearLevelFor(level, UINT64_MAX);
       }},
  };
  LevelPtr level = newLevel();
  EXPECT_TRUE(testing::isAllZero(*level));
  for (int round = 0; round < 2; ++round) {
    for (const auto& clear : clears) {
      scribble(*level);
      clear.clear(*level);
      EXPECT_TRUE(testing::isAllZero(*level)) << clear.name << ", round " << round;
    }
  }
}

TEST(ClearLevel, ZeroesEveryByteOfARecordMadeElsewhere) {
  auto level = std::make_unique<Level>();
  scribble(*level);
  clearLevel(*level);
  EXPECT_TRUE(testing::isAllZero(*level));
}

}  // namespace
}  // namespace startset
