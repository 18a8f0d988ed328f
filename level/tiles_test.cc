/*
 * Runs the tile functions over small tables of worked values, with no level loaded. The cases
 * cluster at tile edges and at the 32-bit limits, where rounding down and wrapping differ from
 * plain division and addition. Corners are also turned back into indexes, which must give the tile
 * they came from.
 */
#include "level/tiles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace startset {
namespace {

TEST(Tiles, OffsetsAreDividedDownwardIntoTiles) {
  const struct {
    std::int32_t position, origin;
    // Rounding is down, not toward zero: -1500 from 1000 is an offset of -2500, and -((2500 +
    // 1023) / 1024) is -3 where plain division gives -2.
    std::int64_t tile;
  } cases[] = {{0, 0, 0},      {1023, 0, 0},    {1024, 0, 1},     {-1, 0, -1},      {-1024, 0, -1},
               {-1025, 0, -2}, {5000, 4096, 0}, {4095, 4096, -1}, {-1500, 1000, -3}};
  for (const auto& c : cases)
    EXPECT_EQ(tileIndexAt(c.position, c.origin), c.tile) << c.position << " from " << c.origin;
}

TEST(Tiles, PositionsAreTakenWithTheGamesWrappingArithmetic) {
  EXPECT_EQ(tileIndexAt(1024, 0), 1);
  EXPECT_EQ(tileIndexAt(-1, 0), -1);
  EXPECT_EQ(tileIndexAt(INT32_MIN, 1024), 2097151);  // the difference wraps to 2^31 - 1024
  EXPECT_EQ(tileIndexAt(INT32_MAX, -1), -2097152);   // and to -2^31
}

TEST(Tiles, CornersWrapAndComeBackToTheirTile) {
  const struct {
    std::int32_t origin;
    // Wider than a coordinate, so the product can pass 32 bits: (-2^31 - 1) * 1024 is -2^41 -
    // 1024, whose low 32 bits read as -1024.
    std::int64_t index;
    std::int32_t corner;
  } cases[] = {{0, 0, 0},
               {1000, 2, 3048},
               {-1500, -1, -2524},
               {INT32_MAX - 1023, 1, INT32_MIN},         // past the top wraps to the bottom
               {0, std::int64_t{INT32_MIN} - 1, -1024},  // (-2^31 - 1) tiles wrap
               {0, 2097152, INT32_MIN}};                 // 2^21 tiles = 2^31 units
  for (const auto& c : cases) {
    EXPECT_EQ(tileCorner(c.index, c.origin), c.corner) << c.origin << " + " << c.index;
  }
  // Inside the 32-bit range a corner lies in the tile it was made from.
  for (const std::int64_t index : {-5, 0, 7, 2000})
    EXPECT_EQ(tileIndexAt(tileCorner(index, -777), -777), index);
}

TEST(Tiles, WorldTilesRoundDownAndSumsWrapAsTheGamesDo) {
  const struct {
    std::int32_t position;
    // INT32_MIN is exactly -2^21 tiles; no origin is subtracted, so nothing wraps.
    std::int64_t tile;
  } tiles[] = {
      {0, 0}, {1023, 0}, {1024, 1}, {-1, -1}, {-1024, -1}, {-1025, -2}, {INT32_MIN, -2097152}};
  for (const auto& c : tiles) EXPECT_EQ(worldTile(c.position), c.tile) << c.position;
  const struct {
    std::int32_t base, offset, sum;
  } sums[] = {{5, -7, -2}, {INT32_MAX, 1, INT32_MIN}, {INT32_MIN, -1, INT32_MAX}};
  for (const auto& c : sums)
    EXPECT_EQ(wrapped(c.base, c.offset), c.sum) << c.base << " + " << c.offset;
}

}  // namespace
}  // namespace startset
