#include "rooms/notations.h"

#include <gtest/gtest.h>

#include "level/level_record.h"

namespace startset {
namespace {

TEST(Notations, TilesAreWrittenAsExactDecimals) {
  const struct {
    std::int64_t units;
    const char* text;
  } cases[] = {
      {0, "0"},
      {512, "0.5"},
      {-256, "-0.25"},
      {3072, "3"},
      {-3072, "-3"},
      {255, "0.2490234375"},
      {-1, "-0.0009765625"},
      {-2147483648LL, "-2097152"},
      {2147483647LL, "2097151.9990234375"},
  };
  for (const auto& c : cases) EXPECT_EQ(inTiles(c.units), c.text) << c.units;
}

// The console reads a float, adds half a tile to one it takes for whole
// (|v| - round(v) < 0.0001: any v >= 0 with a part of a half or more, or
// none, but no negative one), and scales by 1024.
TEST(Notations, TheConsoleMovesAWholeOrHalfTileOnByHalfATile) {
  const struct {
    const char* text;
    std::optional<std::int64_t> at;
  } cases[] = {
      {"0", 512},
      {"5", 5632},
      {"5.5", 6144},
      {"5.75", 6400},
      {"5.25", 5376},
      {"-0.5", -512},
      {"-3", -3072},
      {"-2.5", -2560},
      {"0.4990234375", 511},
      {"3000000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(consoleLandsAt(c.text), c.at) << c.text;
}

TEST(Notations, EveryNotationNamesTheTilesCentreOnTheFloorSheLandsOn) {
  const struct {
    std::int32_t originX, originZ;
    std::int64_t zi, xi;
    std::int32_t y;
    int room;
    const char* console;
    std::int32_t x, z;
  } cases[] = {
      // Room at 4096, 0: row 3, col 5 is x 8192..9216, z 2048..3072; the
      // console takes 8 and 2 for whole and adds the half.
      {4096, 0, 2, 4, -1024, 1, "tp 8 -1 2", 8704, 2560},
      // Across the world's edge at x 0: the tile just below it is named by
      // its centre, -0.5, since a negative number is never moved on; the one
      // from 0 by 0, moved on to 512.
      {-2048, 0, 1, 1, -512, 0, "tp -0.5 -0.5 1", -512, 1536},
      {-2048, 0, 1, 2, -512, 0, "tp 0 -0.5 1", 512, 1536},
      {-3072, -1024, 0, 1, 256, 2, "tp -1.5 0.25 -0.5", -1536, -512},
      // A room not at whole tiles: 100..1124 along x. Its centre, 612, is
      // 0.59765625, which the console moves on to 1124, outside; 0.09765625
      // stays 100. The nearest point it names is 512, from 0.
      {100, 0, 0, 0, 0, 0, "tp 0 0 0", 512, 512},
  };
  for (const auto& c : cases) {
    Landing landing;
    landing.tile = {c.room, c.zi, c.xi};
    landing.y = c.y;
    const std::optional<TileNotations> n = tileNotations(landing, c.originX, c.originZ).named;
    ASSERT_TRUE(n) << c.console;
    EXPECT_EQ(n->console, c.console);
    EXPECT_EQ(n->x, c.x) << c.console;
    EXPECT_EQ(n->y, c.y) << c.console;
    EXPECT_EQ(n->z, c.z) << c.console;
    EXPECT_EQ(n->room, c.room) << c.console;
    EXPECT_EQ(n->location, "{\"X\":" + std::to_string(c.x) + ",\"Y\":" + std::to_string(c.y) +
                               ",\"Z\":" + std::to_string(c.z) +
                               ",\"Room\":" + std::to_string(c.room) + "}");
  }
}

// Where the console can give no line, the notation says why: x or z past
// what its 32 bits reach comes first, then a y its float cannot hold.
TEST(Notations, ATileTheConsoleCannotNameSaysWhy) {
  const struct {
    std::int32_t originX, originZ;
    std::int64_t zi, xi;
    std::int32_t y;
    NoNotation why;
  } cases[] = {
      {0, 0, 0, 2'200'000, 0, NoNotation::kOutOfReach},  // x past 2^21 tiles
      {0, 0, 2'200'000, 0, 0, NoNotation::kOutOfReach},  // z the same
      // The tile from 2^31 - 100: the last point below 2^31 the console
      // reaches is 2^31 - 512, from 2097151 moved on by half a tile; a larger
      // number has a part of a half or more and is moved on past 2^31.
      {2147483548, 0, 0, 0, 0, NoNotation::kOutOfReach},
      {0, 0, 0, 0, 16777217, NoNotation::kInexactHeight},  // 2^24 + 1: no float
      {0, 0, 0, 2'200'000, 16777217, NoNotation::kOutOfReach},
  };
  for (const auto& c : cases) {
    Landing landing;
    landing.tile = {0, c.zi, c.xi};
    landing.y = c.y;
    const Notations n = tileNotations(landing, c.originX, c.originZ);
    EXPECT_FALSE(n.named) << c.originX << " " << c.xi << " " << c.zi << " " << c.y;
    EXPECT_EQ(n.whyNone, c.why) << c.originX << " " << c.xi << " " << c.zi << " " << c.y;
  }
  // A tile from 2^31 - 600 holds that point, and 2^24 is a float.
  Landing landing;
  landing.y = 16777216;
  const Notations n = tileNotations(landing, 2147483048, 0);
  ASSERT_TRUE(n.named);
  EXPECT_EQ(n.named->x, 2147483136);
  EXPECT_EQ(n.named->console, "tp 2097151 16384 0");
}

TEST(Notations, NoLandingHasNoneForNoFloor) {
  LevelPtr level = newLevel();
  const Notations n = landingNotations(*level, std::nullopt);
  EXPECT_FALSE(n.named);
  EXPECT_EQ(n.whyNone, NoNotation::kNoFloor);
}

TEST(Notations, TheConsoleGivesAHeightOnlyWhenItsFloatHoldsItExactly) {
  const struct {
    std::int32_t y;
    std::optional<std::string> text;
  } cases[] = {
      {-768, "-0.75"},
      {32512, "31.75"},
      {-32768, "-32"},
      {16777216, "16384"},
      {16777217, std::nullopt},
      {-2147483647 - 1, "-2097152"},
      {2147483647, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(consoleHeight(c.y), c.text) << c.y;
}

}  // namespace
}  // namespace startset
