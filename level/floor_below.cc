#include "level/floor_below.h"

#include <vector>

#include "level/tiles.h"

namespace startset {
namespace {

// Moves `walk` to the sector at x, z of the room at `index`; false with a
// damage reason when the room is missing or the point is outside its table.
bool enter(const Level& level, FloorBelow& walk, int index, std::int32_t x, std::int32_t z,
           WalkStep how) {
  const Room* room = roomAt(level, index);
  if (room == nullptr) {
    walk.damage = {DamageCode::kRoomMissing, index, 0, how};
    return false;
  }
  const std::int64_t zi = tileIndexAt(z, room->info.z);
  const std::int64_t xi = tileIndexAt(x, room->info.x);
  const auto sector = sectorAt(*room, zi, xi);
  if (!sector) {
    walk.damage = {DamageCode::kOutsideTiles, index, 0, how};
    return false;
  }
  walk.room = index;
  walk.zi = zi;
  walk.xi = xi;
  walk.sector = *sector;
  return true;
}

// Moves `walk` on to the room at `next`, the rooms it has been in marked in
// `seen`; false when the walk ends there: a room it has been in (damage
// `loop`), or one it cannot enter.
bool stepTo(const Level& level, FloorBelow& walk, std::vector<bool>& seen, int next, std::int32_t x,
            std::int32_t z, DamageCode loop, WalkStep how) {
  if (roomAt(level, next) != nullptr && seen[static_cast<std::size_t>(next)]) {
    walk.damage = {loop, next};
    return false;
  }
  if (!enter(level, walk, next, x, z, how)) return false;
  seen[static_cast<std::size_t>(next)] = true;
  return true;
}

}  // namespace

FloorBelow findFloorBelow(const FloorDataTable& floors, int room, std::int32_t x, std::int32_t z) {
  const Level& level = floors.level();
  FloorBelow walk;
  if (!enter(level, walk, room, x, z, WalkStep::kStart)) return walk;
  std::vector<bool> seen(level.roomCount, false);
  seen[static_cast<std::size_t>(room)] = true;
  for (;;) {
    const FloorData data = floors.at(walk.sector.floorDataIndex);
    if (!data.damage.empty()) {
      walk.damage = data.damage;
      walk.damage.room = walk.room;
      return walk;
    }
    if (!data.doorTo) break;
    if (!stepTo(level, walk, seen, *data.doorTo, x, z, DamageCode::kDoorwaysLoop,
                WalkStep::kDoorway))
      return walk;
  }
  std::fill(seen.begin(), seen.end(), false);
  seen[static_cast<std::size_t>(walk.room)] = true;
  while (walk.sector.roomBelow != kNoRoom) {
    if (!stepTo(level, walk, seen, walk.sector.roomBelow, x, z, DamageCode::kRoomsBelowLoop,
                WalkStep::kOpening))
      return walk;
  }
  return walk;
}

}  // namespace startset
