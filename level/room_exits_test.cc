/*
 * Checks whether a room has a way out and which room is the base of an alternate, on small levels
 * built from plans. Each plan's rooms and floor data are edited first, then loaded, then read
 * through the floor data table and the room walk. A last test feeds the reader a floor data chain
 * without an end.
 */
#include "level/room_exits.h"

#include <gtest/gtest.h>

#include <functional>

#include "level/sectors.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

TEST(RoomHasWayOut, DoorwaysAsTheGameReadsThemOpeningsAndTheAlternate) {
  const struct {
    const char* what;
    // Edits the fresh three-room plan before it is loaded; words added to the floor data plan give
    // the index a sector then points to.
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    bool wayOut;  // of room 1 (index 0)
  } cases[] = {
      {"walls all round", [](LevelPlan&, FloorDataPlan&) {}, false},
      {"a doorway",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(1)});
       },
       true},
      {"a doorway after a floor slope",
       [](LevelPlan& p, FloorDataPlan& f) {
         // The doorway is found only if the reader steps over the slope entry to the one behind
         // it.
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({floorSlope(1, 0), doorway(1)});
       },
       true},
      {"a doorway entry the game never reads, after a kill",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({kill(), doorway(1)});
       },
       false},
      {"a doorway to a room the level lacks",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(9)});
       },
       false},
      {"a room below", [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 2, 2).roomBelow = 1; },
       true},
      {"its only doorway leads into itself",
       [](LevelPlan& p, FloorDataPlan& f) {
         // Door and room index are equal, so the sector is passed over before any walk through
         // doorways.
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(0)});
       },
       false},
      {"its doorway meets one in the next room that leads back",
       [](LevelPlan& p, FloorDataPlan& f) {
         // Room 1 starts three tiles over, so column 4 of room 0 and column 1 of room 1 are the
         // same place. The two doorways name each other there, and the walk cannot come to rest in
         // room 1.
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(1)});
         tile(p.rooms[1], 2, 1).floorDataIndex = f.add({doorway(0)});
       },
       false},
      {"its doorway meets one in the next room that leads on to a third",
       [](LevelPlan& p, FloorDataPlan& f) {
         // The same meeting of doorways, but the chain goes 0, 1, 2 and ends in a room other than
         // 0, which is enough: it need not end in the first room entered.
         tile(p.rooms[0], 2, 4).floorDataIndex = f.add({doorway(1)});
         tile(p.rooms[1], 2, 1).floorDataIndex = f.add({doorway(2)});
       },
       true},
      {"an opening below into itself",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 2, 2).roomBelow = 0; }, false},
      {"an opening above into itself",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 2, 2).roomAbove = 0; }, false},
      {"a room above", [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 2, 2).roomAbove = 1; },
       true},
      {"a room below the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 2, 2).roomBelow = 9; }, false},
      {"closed, but its alternate opens below",
       [](LevelPlan& p, FloorDataPlan&) {
         // Room 0 itself fails, so the search is repeated over room 2, where the opening to room 1
         // counts because it is compared with index 2.
         p.rooms[0].alternateRoom = 2;
         tile(p.rooms[2], 2, 2).roomBelow = 1;
       },
       true},
      {"closed, and so is its alternate",
       [](LevelPlan& p, FloorDataPlan&) { p.rooms[0].alternateRoom = 2; }, false},
      {"its own alternate", [](LevelPlan& p, FloorDataPlan&) { p.rooms[0].alternateRoom = 0; },
       false},
      {"an alternate the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { p.rooms[0].alternateRoom = 40; }, false},
  };
  for (const auto& c : cases) {
    // A new plan for each case keeps one case's edits out of the next.
    LevelPlan plan;
    plan.rooms = {walledRoom(0, 0, 4, 4, 0, -16), walledRoom(3, 0, 4, 4, 0, -16),
                  walledRoom(0, 0, 4, 4, 0, -16)};
    FloorDataPlan floorData;
    c.make(plan, floorData);
    // Copied after make has run, since that is what fills the words.
    plan.floorDataWords = floorData.words;
    LevelPtr level = loadedLevel(plan);
    const FloorDataTable floors(*level);
    EXPECT_EQ(roomHasWayOut(RoomWalk(floors), 0), c.wayOut) << c.what;
  }
}

TEST(BaseRoomOf, FindsTheRoomWhoseAlternateItIsRoomZeroIncluded) {
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 3, 3, 0, -16), walledRoom(0, 0, 3, 3, 0, -16),
                walledRoom(0, 0, 3, 3, 0, -16), walledRoom(0, 0, 3, 3, 0, -16)};
  plan.rooms[0].alternateRoom = 2;  // room 0 is a base
  plan.rooms[3].alternateRoom = 0;  // and the alternate of room 3
  LevelPtr level = loadedLevel(plan);
  // The answer 0 must stay distinct from no answer, hence an optional and not a zero test.
  EXPECT_EQ(baseRoomOf(*level, 2), 0);
  EXPECT_EQ(baseRoomOf(*level, 0), 3);
  EXPECT_EQ(baseRoomOf(*level, 1), std::nullopt);
  // Room 3 has an alternate but is nobody's alternate; the relation is looked up in one direction.
  EXPECT_EQ(baseRoomOf(*level, 3), std::nullopt);
  // An index past the four rooms is no error: the scan finds no room naming it and ends.
  EXPECT_EQ(baseRoomOf(*level, 200), std::nullopt);
}

TEST(RoomHasWayOut, AHostileChainUnderEverySectorIsCutAtTheCap) {
  // Every sector of three rooms points into one chain of kill entries that
  // fills the floor data and never ends: each walk stops at the cap.
  LevelPlan plan;
  for (int r = 0; r < 3; ++r) {
    RoomPlan room = walledRoom(0, 0, 8, 8, 0, -16);
    // All 64 sectors of a room start at the same word, so three rooms ask for the chain 192 times.
    for (SectorPlan& sector : room.sectors) sector.floorDataIndex = 1;
    plan.rooms.push_back(room);
  }
  plan.floorDataWords.assign(18000, 0x0005);
  LevelPtr level = loadedLevel(plan);
  const FloorDataTable floors(*level);
  const RoomWalk walk(floors);
  for (int r = 0; r < 3; ++r) {
    // Kill entries give neither a doorway nor an opening, so the cut chain leaves the room closed.
    EXPECT_FALSE(roomHasWayOut(walk, r));
    for (std::int64_t zi = 0; zi < 8; ++zi) {
      for (std::int64_t xi = 0; xi < 8; ++xi) {
        const FloorData data =
            readFloorData(*level, sectorAt(level->rooms[r], zi, xi)->floorDataIndex);
        // What was read before the cut is kept: the kill stands beside the damage.
        EXPECT_TRUE(data.kill);
        EXPECT_EQ(data.damage.code, DamageCode::kChainTooLong);
      }
    }
  }
}

}  // namespace
}  // namespace startset
