/*
 * Checks where RoomWalk ends up when it looks for the floor under a point in a level built in
 * memory. Tests edit a LevelPlan and collect floor-data words beside it; the plan is then loaded,
 * wrapped in a FloorDataTable and handed to the walk. A walk gives back either a cell or a
 * problem, so the problem is looked at before the cell is used. One test runs a table of points
 * through floorBelow, the other replaces a single sector and follows doorways before and after.
 */
#include "level/room_walk.h"

#include <gtest/gtest.h>

#include <functional>

#include "rooms/words.h"  // damage in the words users read
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

// Rooms 1 and 2 side by side, overlapping by two tiles; rooms 3 and 4 under
// room 1; room 5 far away. Floors at 0, 2, 8, 16 and 4 clicks.
LevelPlan fiveRooms() {
  LevelPlan plan;
  // A room's array index is its number less one, and doorway() and roomBelow take the index.
  // Heights grow downwards: room 3's ceiling (0) meets room 1's floor, and room 4's ceiling (8)
  // meets room 3's.
  plan.rooms = {walledRoom(0, 0, 4, 4, 0, -16), walledRoom(2, 0, 4, 4, 2, -16),
                walledRoom(0, 0, 4, 4, 8, 0), walledRoom(0, 0, 4, 4, 16, 8),
                walledRoom(20, 20, 3, 3, 4, -4)};
  return plan;
}

// Gives the lowest x of a column counted from 1: column 4 gives 3072, and column 0 gives -1024,
// just outside the room.
std::int32_t cornerX(int col) { return (col - 1) * 1024; }  // of room 1, origin 0
std::int32_t cornerZ(int row) { return (row - 1) * 1024; }

// Rows and columns count from 1, zi and xi from 0. In a row that expects damage the room, indexes
// and floor are never compared.
TEST(RoomWalk, TheFloorBelowFollowsDoorwaysThenRoomsBelowAndNamesWhatStopsIt) {
  const struct {
    const char* what;
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    int row, col;  // of room 1
    int room;      // index where the floor is
    int zi, xi;
    std::int8_t floor;
    const char* damage;
  } cases[] = {
      {"a plain floor", [](LevelPlan&, FloorDataPlan&) {}, 2, 2, 0, 1, 1, 0, ""},
      {"a doorway into the neighbour",
       [](LevelPlan& p, FloorDataPlan& f) {
         // Column 4 starts at x 3072; room 2 starts at 2048, so the same point has xi 1 there.
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(1)});
       },
       2, 4, 1, 1, 1, 2, ""},
      {"doorways that point at each other",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 3, 4).floorDataIndex = f.add({doorway(1)});
         // Room 2's column 2 covers the same ground as room 1's column 4, so the two doorways meet
         // at one point.
         tile(p.rooms[1], 3, 2).floorDataIndex = f.add({doorway(0)});
       },
       3, 4, 0, 0, 0, 0, "the doorways loop back to room 1"},
      {"a doorway to a room the level lacks",
       [](LevelPlan& p, FloorDataPlan& f) {
         // Messages count rooms from 1, so index 9 is reported as room 10.
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(9)});
       },
       2, 4, 0, 0, 0, 0, "a doorway leads to room 10, which the level does not have"},
      {"two rooms below, down to the lowest",
       [](LevelPlan& p, FloorDataPlan&) {
         tile(p.rooms[0], 2, 2).roomBelow = 2;
         tile(p.rooms[2], 2, 2).roomBelow = 3;
       },
       2, 2, 3, 1, 1, 16, ""},
      {"rooms below that loop",
       [](LevelPlan& p, FloorDataPlan&) {
         tile(p.rooms[0], 3, 3).roomBelow = 2;
         tile(p.rooms[2], 3, 3).roomBelow = 0;
       },
       3, 3, 0, 0, 0, 0, "the rooms below loop back to room 1"},
      {"a room below that does not reach under the point",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 3, 2).roomBelow = 4; }, 3, 2, 0, 0, 0, 0,
       "the floor opens into room 5 outside its tiles"},
      {"a room below that the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 3, 2).roomBelow = 77; }, 3, 2, 0, 0, 0,
       0, "the floor opens into room 78, which the level does not have"},
      {"a point on the room's first row, kept off its corner",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 1, 2).floor = 3; }, 1, 1, 0, 0, 1, 3,
       ""},
      {"a point past the room's edge, read at the edge",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 3, 1).floor = 5; }, 3, 0, 0, 2, 0, 5,
       ""},
      {"damaged floor data on the way",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(1)});
         tile(p.rooms[1], 2, 2).floorDataIndex = 500;
       },
       2, 4, 0, 0, 0, 0, "room 2: floor-data index 500 is past the end"},
  };
  for (const auto& c : cases) {
    LevelPlan plan = fiveRooms();
    FloorDataPlan floorData;
    c.make(plan, floorData);
    // Has to come after make, which may add words, and before the level is loaded from the plan.
    plan.floorDataWords = floorData.words;
    const LevelPtr level = loadedLevel(plan);
    const FloorDataTable floors(*level);
    const RoomWalk::Walk floor = RoomWalk(floors).floorBelow(0, cornerX(c.col), cornerZ(c.row));
    if (*c.damage != '\0') {
      EXPECT_NE(damageText(floor.problem).find(c.damage), std::string::npos)
          << c.what << ": " << damageText(floor.problem);
      continue;
    }
    // Ends the test here on a problem, before the cell is dereferenced below.
    ASSERT_TRUE(floor.problem.empty()) << c.what << ": " << damageText(floor.problem);
    EXPECT_EQ(floor.cell->room, c.room) << c.what;
    EXPECT_EQ(floor.cell->zi, c.zi) << c.what;
    EXPECT_EQ(floor.cell->xi, c.xi) << c.what;
    // The table holds clicks and the cell holds units, 256 to a click: floor 16 becomes 4096.
    EXPECT_EQ(floor.cell->floor, c.floor * 256) << c.what;
  }
}

TEST(RoomWalk, AChangedSectorIsReadInPlaceOfTheLevelsOwn) {
  // Room 1's tile 2, 3 is a doorway into room 2; a change makes it a wall
  // with no floor data, as a door's set-up does.
  LevelPlan plan = fiveRooms();
  FloorDataPlan floorData;
  tile(plan.rooms[0], 2, 3).floorDataIndex = floorData.add({doorway(1)});
  plan.floorDataWords = floorData.words;
  const LevelPtr level = loadedLevel(plan);
  const FloorDataTable floors(*level);
  RoomWalk walk(floors);
  // The middle of the tile: x 2560, z 1536.
  const std::int32_t x = cornerX(3) + 512, z = cornerZ(2) + 512;
  // Shows that the doorway works before the change. The same walk is asked again later, so an
  // answer remembered from this call would make the test fail.
  ASSERT_EQ(walk.throughDoorways(0, x, z).cell->room, 1);
  // This is a copy, so the edits below reach the walk only through change(). Row 2, column 3 is zi
  // 1, xi 2.
  RoomWalk::Cell wall = *walk.cellAt(0, 1, 2);
  EXPECT_FALSE(wall.isWall());
  // Index 0 means no floor data, which takes the doorway away; the heights alone would leave it in
  // place.
  wall.floorDataIndex = 0;
  wall.floor = wall.ceiling = kNoHeight * kClick;
  walk.change(wall);
  const RoomWalk::Walk shut = walk.throughDoorways(0, x, z);
  ASSERT_TRUE(shut.problem.empty());
  EXPECT_EQ(shut.cell->room, 0);
  EXPECT_TRUE(shut.cell->isWall());
  EXPECT_FALSE(walk.cellAt(0, 1, 1)->isWall());  // its neighbour is as the level has it
}

}  // namespace
}  // namespace startset
