/*
 * Builds one level plan in memory: walled rooms are made first, single tiles in them are then
 * overwritten, and each floor data entry joins one shared word list whose index the tile keeps.
 * The plan takes copies of the rooms and words at the end, so every edit has to come before that.
 */
#include "tests/e2e/rooms_levels.h"

#include "tests/room_geometry.h"

namespace startset::testing {

LevelPlan damagedRoomsLevel() {
  LevelPlan plan;
  FloorDataPlan floorData;
  RoomPlan first = walledRoom(0, 0, 4, 5, 0, -16);
  RoomPlan second = walledRoom(3, 0, 4, 4, 2, -16);
  RoomPlan empty = walledRoom(20, 0, 0, 3, 0, -16);
  RoomPlan wide = walledRoom(0, 10, 4, 23, 2, -10);
  RoomPlan flipped = walledRoom(0, 10, 4, 23, 2, -10);

  tile(first, 2, 2).floorDataIndex = 900;  // past the end
  tile(first, 2, 4).floorDataIndex = floorData.add({doorway(1)});
  tile(second, 2, 1).floorDataIndex = floorData.add({doorway(0)});  // back: a loop
  tile(first, 3, 2).floorDataIndex = floorData.add({doorway(39)});  // a room the level lacks
  // Room numbers are places in plan.rooms, counted from 0: 3 is wide, and 4, used further down, is
  // flipped.
  tile(first, 3, 3).roomBelow = 3;
  tile(wide, 3, 3).roomBelow = 0;                                // the rooms below loop
  tile(first, 3, 4).floorDataIndex = floorData.add({{0x0009}});  // an unknown function
  tile(wide, 2, 2).floorDataIndex = floorData.add({kill(), floorSlope(-1, 2)});
  tile(wide, 2, 21).floorDataIndex = floorData.add({trigger(3, {action(0, 1)}, 7)});
  tile(wide, 3, 22).floorDataIndex = floorData.add({floorSlope(-5, 0)});
  tile(wide, 3, 12).ceiling = -1;
  wide.alternateRoom = 4;
  // Last: an entry whose last-entry flag never comes.
  tile(first, 2, 3).floorDataIndex = static_cast<std::uint16_t>(floorData.words.size());
  // The tile took the list's size before this push, so its index is this word's.
  floorData.words.push_back(0x0005);

  plan.rooms = {first, second, empty, wide, flipped};
  plan.floorDataWords = floorData.words;
  EntityPlan lara;
  lara.room = 7;
  lara.x = -5;
  lara.z = 70000;
  plan.entities = {lara};
  return plan;
}

}  // namespace startset::testing
