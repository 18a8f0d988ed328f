/*
 * Runs flipDifference over a table of small edits to one base level. Each case gets a fresh plan
 * in which room 0 has room 1 as its alternate, applies its edit, loads the level and checks the
 * three flags and any(). The edits mostly touch room 1, so the tile asked about in room 0 stays an
 * ordinary floor.
 */
#include "level/flip_differences.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

TEST(FlipDifference, KindFloorAndWaterOfTheSameWorldTile) {
  const struct {
    const char* what;
    // Edits the plan before loading; floor data entries it adds reach the level through the second
    // argument.
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    int row, col;  // of room 1
    bool kind, floor, water;
  } cases[] = {
      {"the same", [](LevelPlan&, FloorDataPlan&) {}, 2, 2, false, false, false},
      {"a lower floor", [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[1], 2, 2).floor = 2; }, 2,
       2, false, true, false},
      {"a slope",
       [](LevelPlan& p, FloorDataPlan& f) {
         // Only one side has a slope, so the has_value check alone reports the difference although
         // the heights match.
         tile(p.rooms[1], 2, 2).floorDataIndex = f.add({floorSlope(0, 1)});
       },
       2, 2, false, true, false},
      // Both tiles sloped: a change in either tilt alone is a change of floor.
      {"another z tilt, the same x tilt",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 2, 2).floorDataIndex = f.add({floorSlope(1, 1)});
         tile(p.rooms[1], 2, 2).floorDataIndex = f.add({floorSlope(1, 2)});
       },
       2, 2, false, true, false},
      {"another x tilt, the same z tilt",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 2, 2).floorDataIndex = f.add({floorSlope(1, 1)});
         tile(p.rooms[1], 2, 2).floorDataIndex = f.add({floorSlope(-1, 1)});
       },
       2, 2, false, true, false},
      {"the same slope in both",
       [](LevelPlan& p, FloorDataPlan& f) {
         // Each room gets its own entry, and the slopes are compared by x and z, not by index.
         tile(p.rooms[0], 2, 2).floorDataIndex = f.add({floorSlope(1, 2)});
         tile(p.rooms[1], 2, 2).floorDataIndex = f.add({floorSlope(1, 2)});
       },
       2, 2, false, false, false},
      {"a wall", [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[1], 2, 2).floor = -127; }, 2, 2,
       true, false, false},
      {"a doorway",
       [](LevelPlan& p, FloorDataPlan& f) {
         // A floor against a doorway differs in kind, so height and slope are not compared and
         // floor stays false.
         tile(p.rooms[1], 2, 2).floorDataIndex = f.add({doorway(2)});
       },
       2, 2, true, false, false},
      {"an opening below",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[1], 2, 2).roomBelow = 2; }, 2, 2, true,
       false, false},
      {"water", [](LevelPlan& p, FloorDataPlan&) { p.rooms[1].flags = 1; }, 2, 2, false, false,
       true},
      {"the same world tile, not the same index",
       [](LevelPlan& p, FloorDataPlan&) {
         // Row and column here count from 1: column 2 of room 0 is column 3 of a room starting one
         // tile west.
         p.rooms[1] = walledRoom(-1, 0, 4, 5, 0, -16);  // one tile further west
         tile(p.rooms[1], 2, 3).floor = 3;              // world column 2 of room 1
       },
       2, 2, false, true, false},
      {"the same index, another world tile",
       [](LevelPlan& p, FloorDataPlan&) {
         // The raised or lowered tile is now the western neighbour of the one asked about, so
         // comparing by bare index would wrongly report a floor change.
         p.rooms[1] = walledRoom(-1, 0, 4, 5, 0, -16);
         tile(p.rooms[1], 2, 2).floor = 3;
       },
       2, 2, false, false, false},
      {"outside the alternate's tiles",
       [](LevelPlan& p, FloorDataPlan&) { p.rooms[1] = walledRoom(2, 0, 4, 4, 0, -16); }, 2, 2,
       true, false, false},
      {"no alternate",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms[0].alternateRoom = -1;
         // Makes the rooms differ in water, so the case would fail if room 1 were still compared.
         p.rooms[1].flags = 1;
       },
       2, 2, false, false, false},
      {"an alternate the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { p.rooms[0].alternateRoom = 7; }, 2, 2, false, false,
       false},
  };
  for (const auto& c : cases) {
    LevelPlan plan;
    plan.rooms = {walledRoom(0, 0, 4, 4, 0, -16), walledRoom(0, 0, 4, 4, 0, -16),
                  walledRoom(0, 0, 4, 4, 8, 0)};
    plan.rooms[0].alternateRoom = 1;
    FloorDataPlan floorData;
    c.make(plan, floorData);
    // Must follow make, which may have added words, and precede loading.
    plan.floorDataWords = floorData.words;
    LevelPtr level = loadedLevel(plan);
    // The table counts rows and columns from 1, flipDifference from 0: 2, 2 becomes 1, 1.
    const FlipDifference d = flipDifference(FloorDataTable(*level), 0, c.row - 1, c.col - 1);
    EXPECT_EQ(d.kind, c.kind) << c.what;
    EXPECT_EQ(d.floor, c.floor) << c.what;
    EXPECT_EQ(d.water, c.water) << c.what;
    EXPECT_EQ(d.any(), c.kind || c.floor || c.water) << c.what;
  }
}

}  // namespace
}  // namespace startset
