#include "level/floor_below.h"

#include <array>
#include <type_traits>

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

using Ends = WalkEnds<FloorBelow, 2>;

// A walk that meets a loop ends with its damage, as it did before.
bool loops(const FloorBelow& walk) {
  return walk.damage.code == DamageCode::kDoorwaysLoop ||
         walk.damage.code == DamageCode::kRoomsBelowLoop;
}

using Seen = std::array<bool, std::extent_v<decltype(Level::rooms)>>;

// Moves `walk` on to the room at `next`, the rooms it has been in marked in
// `seen`; false when the walk ends there: at a room it has been in (damage
// `loop`), at one it cannot enter, or at one from which the walk on is known
// (`walk` is then where that walk ended).
bool stepTo(const Level& level, FloorBelow& walk, Seen& seen, Ends::Visits& visits, int next,
            std::int32_t x, std::int32_t z, DamageCode loop, WalkStep how) {
  if (roomAt(level, next) != nullptr && seen[static_cast<std::size_t>(next)]) {
    walk.damage = {loop, next};
    return false;
  }
  if (!enter(level, walk, next, x, z, how)) return false;
  if (const FloorBelow* ended = visits.enter(next, x, z)) {
    walk = *ended;
    return false;
  }
  seen[static_cast<std::size_t>(next)] = true;
  return true;
}

FloorBelow walkDown(const FloorDataTable& floors, int room, std::int32_t x, std::int32_t z,
                    Ends* ends) {
  const Level& level = floors.level();
  FloorBelow walk;
  if (!enter(level, walk, room, x, z, WalkStep::kStart)) return walk;
  Ends::Visits doorways(ends, 0);
  Ends::Visits below(ends, 1);
  const auto end = [&] {
    below.end(walk, loops(walk));
    doorways.end(walk, loops(walk));
    return walk;
  };
  Seen seen{};
  seen[static_cast<std::size_t>(room)] = true;
  for (;;) {
    const FloorDataRead read = floors.at(walk.sector.floorDataIndex);
    const FloorData& data = *read;
    if (!data.damage.empty()) {
      walk.damage = data.damage;
      walk.damage.room = walk.room;
      return end();
    }
    if (!data.doorTo) break;
    if (!stepTo(level, walk, seen, doorways, *data.doorTo, x, z, DamageCode::kDoorwaysLoop,
                WalkStep::kDoorway))
      return end();
  }
  std::fill(seen.begin(), seen.end(), false);
  seen[static_cast<std::size_t>(walk.room)] = true;
  while (walk.sector.roomBelow != kNoRoom)
    if (!stepTo(level, walk, seen, below, walk.sector.roomBelow, x, z, DamageCode::kRoomsBelowLoop,
                WalkStep::kOpening))
      return end();
  return end();
}

}  // namespace

FloorBelow findFloorBelow(const FloorDataTable& floors, int room, std::int32_t x, std::int32_t z) {
  return walkDown(floors, room, x, z, nullptr);
}

FloorBelow FloorsBelow::at(int room, std::int32_t x, std::int32_t z) const {
  return walkDown(*floors_, room, x, z, &ends_);
}

}  // namespace startset
