/*
 * Walks from a point in a room to the sector that holds the floor beneath it, in two phases:
 * doorways first, then openings into rooms below. The point stays fixed in world units, and enter
 * converts it to each room's own tile indices. Each phase marks the rooms it visits, so it ends
 * after at most as many steps as the level has rooms. A filled damage string ends the walk at
 * once.
 */
#include "level/floor_below.h"

#include <vector>

#include "level/tiles.h"

namespace startset {
namespace {

// Messages count rooms from 1, so index 0 is printed as "room 1".
std::string roomName(int index) { return "room " + std::to_string(index + 1); }

// Moves `walk` to the sector at x, z of the room at `index`; false with a
// damage reason when the room is missing or the point is outside its table.
bool enter(const Level& level, FloorBelow& walk, int index, std::int32_t x, std::int32_t z,
           const char* how) {
  const Room* room = roomAt(level, index);
  if (room == nullptr) {
    walk.damage = std::string(how) + " " + roomName(index) + ", which the level does not have";
    return false;
  }
  const std::int64_t zi = tileIndexAt(z, room->info.z);
  const std::int64_t xi = tileIndexAt(x, room->info.x);
  const auto sector = sectorAt(*room, zi, xi);
  if (!sector) {
    walk.damage = std::string(how) + " " + roomName(index) + " outside its tiles";
    return false;
  }
  // Set only after both checks pass, so a failed step leaves the walk at the last sector it
  // reached.
  walk.room = index;
  walk.zi = zi;
  walk.xi = xi;
  walk.sector = *sector;
  return true;
}

}  // namespace

FloorBelow findFloorBelow(const FloorDataTable& floors, int room, std::int32_t x, std::int32_t z) {
  const Level& level = floors.level();
  FloorBelow walk;
  if (!enter(level, walk, room, x, z, "the point lies in")) return walk;
  std::vector<bool> seen(level.roomCount, false);
  seen[static_cast<std::size_t>(room)] = true;
  for (;;) {
    const FloorData data = floors.at(walk.sector.floorDataIndex);
    // Tested before doorTo, so a doorway read from a damaged chain is not followed.
    if (!data.damage.empty()) {
      walk.damage = roomName(walk.room) + ": " + data.damage;
      return walk;
    }
    if (!data.doorTo) break;
    const int next = *data.doorTo;
    // An index the level lacks must not reach `seen`; it skips this test and enter reports it
    // below.
    if (roomAt(level, next) != nullptr && seen[static_cast<std::size_t>(next)]) {
      walk.damage = "the doorways loop back to " + roomName(next);
      return walk;
    }
    if (!enter(level, walk, next, x, z, "a doorway leads to")) return walk;
    seen[static_cast<std::size_t>(next)] = true;
  }
  // Starts afresh because a room passed on the way through the doorways may also lie below without
  // being a loop.
  std::fill(seen.begin(), seen.end(), false);
  seen[static_cast<std::size_t>(walk.room)] = true;
  // This phase reads no floor data, so a doorway on a sector reached from above is not followed.
  while (walk.sector.roomBelow != kNoRoom) {
    const int next = walk.sector.roomBelow;
    if (roomAt(level, next) != nullptr && seen[static_cast<std::size_t>(next)]) {
      walk.damage = "the rooms below loop back to " + roomName(next);
      return walk;
    }
    if (!enter(level, walk, next, x, z, "the floor opens into")) return walk;
    seen[static_cast<std::size_t>(next)] = true;
  }
  return walk;
}

}  // namespace startset
