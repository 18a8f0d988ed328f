/*
 * Checks the floor height and slope drop calculations against worked numbers and over the whole
 * range of slopes. The first test runs a table of single points through floorHeightAt, including
 * negative and extreme coordinates. The second takes floorSlopeDrop at a tile's four corners, then
 * compares the two functions where the height wraps.
 */
#include "level/heights.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace startset {
namespace {

TEST(FloorHeightAt, SlopesOfEachSignOnEachAxisAsTheGameComputesThem) {
  // Offsets come from the low ten bits of a coordinate, so x -1024 is offset 0 and x -1 is offset
  // 1023. In the wrapping case the tilt is 127 * 1023 >> 2 = 32480; with 127 * 256 = 32512 that
  // makes 64992, which wraps to -544.
  const struct {
    const char* what;
    std::int8_t floor;
    std::optional<FloorSlope> slope;
    std::int32_t x, z;
    std::int32_t y;
  } cases[] = {
      {"flat", -4, std::nullopt, 0, 0, -1024},
      {"x +1 at the low corner: a quarter unit short of a click", 0, FloorSlope{1, 0}, 0, 0, 255},
      {"x +2 at the low corner", 0, FloorSlope{2, 0}, 0, 0, 511},
      {"x +2 at the high edge", 0, FloorSlope{2, 0}, 1023, 0, 0},
      {"x -1 at the low corner", 0, FloorSlope{-1, 0}, 0, 0, 0},
      {"x -1 at the high edge: the shift rounds away from zero", 0, FloorSlope{-1, 0}, 1023, 0,
       256},
      {"x -2 halfway", 0, FloorSlope{-2, 0}, 512, 0, 256},
      {"z +1 at the low corner", 0, FloorSlope{0, 1}, 0, 0, 255},
      {"z -2 at the high edge", 0, FloorSlope{0, -2}, 0, 1023, 512},
      {"x tilts only along x", 0, FloorSlope{1, 0}, 0, 1023, 255},
      {"z tilts only along z", 0, FloorSlope{0, 1}, 1023, 0, 255},
      {"both axes add", -2, FloorSlope{1, 1}, 0, 0, -512 + 510},
      {"offsets inside a tile at negative world x", 0, FloorSlope{1, 0}, -1024, 0, 255},
      {"the last unit before a negative tile's edge", 0, FloorSlope{1, 0}, -1, 0, 0},
      {"the sum wraps to 16 bits", 127, FloorSlope{0, 127}, 0, 0, -544},
      {"x +1 at the world's lowest x", 0, FloorSlope{1, 0}, INT32_MIN, 0, 255},
      {"z +1 at the world's highest z", 0, FloorSlope{0, 1}, 0, INT32_MAX, 0},
      {"x -1 at the world's highest x", 0, FloorSlope{-1, 0}, INT32_MAX, 0, 256},
  };
  for (const auto& c : cases) EXPECT_EQ(floorHeightAt(c.floor, c.slope, c.x, c.z), c.y) << c.what;
}

// The page draws a tile's floor from three corners' drops: the fourth must
// lie in their plane for every slope, and no drop may leave 0..65472.
TEST(FloorSlopeDrop, TheFourCornersOfEverySlopeLieInOnePlane) {
  // The last offset inside a tile; 1024 would count as offset 0 of the next.
  constexpr std::int32_t far = 1023;
  for (int sx = -128; sx <= 127; ++sx) {
    for (int sz = -128; sz <= 127; ++sz) {
      const FloorSlope slope{sx, sz};
      const std::int32_t lowLow = floorSlopeDrop(slope, 0, 0),
                         highLow = floorSlopeDrop(slope, far, 0),
                         lowHigh = floorSlopeDrop(slope, 0, far),
                         highHigh = floorSlopeDrop(slope, far, far);
      // Slope 1, -1 gives 255 at low x, low z, then 0, 511 and 256 in the order above: 256 = 0 +
      // 511 - 255.
      ASSERT_EQ(highHigh, highLow + lowHigh - lowLow) << sx << " " << sz;
      for (const std::int32_t drop : {lowLow, highLow, lowHigh, highHigh}) {
        ASSERT_GE(drop, 0) << sx << " " << sz;
        // One axis gives at most 128 * 1023 / 4 = 32736, which still fits in 16 signed bits, so
        // neither term wraps.
        ASSERT_LE(drop, 65472) << sx << " " << sz;
      }
    }
  }
  // The steepest: -128 on both axes lowers the high corner by 2 x 32736.
  EXPECT_EQ(floorSlopeDrop(FloorSlope{-128, -128}, far, far), 65472);
  EXPECT_EQ(floorSlopeDrop(std::nullopt, 5, 5), 0);
  // Unwrapped where floorHeightAt wraps: 127 clicks and 4 down along x.
  EXPECT_EQ(127 * 256 + floorSlopeDrop(FloorSlope{4, 0}, 0, 0), 33535);
  // 33535 is above 32767, the highest 16-bit value, so the height comes out as -32001.
  EXPECT_EQ(floorHeightAt(127, FloorSlope{4, 0}, 0, 0), 33535 - 65536);
}

}  // namespace
}  // namespace startset
