#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
  LevelPtr level = newLevel();
  EXPECT_TRUE(testing::isAllZero(*level));
  for (int round = 0; round < 2; ++round) {
    scribble(*level);
    clearLevel(*level);
    EXPECT_TRUE(testing::isAllZero(*level)) << "round " << round;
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
