#include "level/room_walk.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "level/heights.h"
#include "level/items.h"
#include "level/sectors.h"
#include "level/units.h"
#include "level/walk_ends.h"

// Source, read for its facts: TRX's early port of the original functions
// (src/game/control.c, GetFloor, GetHeight, GetCeiling) and its current code
// (src/tr1/game/room.c, Room_GetSector).

namespace startset {
namespace {

constexpr std::size_t kWays = 7;

// Where the sector at zi, xi lies in the room's table; none outside it.
std::optional<std::size_t> tableIndex(const Room& r, std::int64_t zi, std::int64_t xi) {
  if (zi < 0 || xi < 0 || zi >= r.zSectors || xi >= r.xSectors) return std::nullopt;
  const std::int64_t index = zi + xi * r.zSectors;
  if (index >= sectorCount(r)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// The items whose floor and ceiling functions the height loops call: those
// of every trigger entry, in order.
std::vector<const Entity*> listedFloorItems(const Level& level, const FloorData& data) {
  std::vector<const Entity*> items;
  for (const FloorTrigger& trigger : data.triggers)
    for (const int index : heightItems(trigger))
      if (index >= 0 && index < entityCount(level)) items.push_back(&level.entities[index]);
  return items;
}

// The ceiling's tilt at a point (Room_GetCeiling): the ceiling comes down
// towards the side its slope names, mirrored along x against the floor's.
std::int32_t ceilingTilt(const FloorSlope& slope, std::int32_t x, std::int32_t z) {
  constexpr std::int32_t kIn = kTileSize - 1;
  std::int32_t height = 0;
  if (slope.z < 0)
    height += static_cast<std::int16_t>((slope.z * (z & kIn)) >> 2);
  else
    height -= static_cast<std::int16_t>((slope.z * (kIn - (z & kIn))) >> 2);
  if (slope.x < 0)
    height += static_cast<std::int16_t>((slope.x * (kIn - (x & kIn))) >> 2);
  else
    height -= static_cast<std::int16_t>((slope.x * (x & kIn)) >> 2);
  return height;
}

}  // namespace

struct RoomWalk::Kept : WalkEnds<Walk, kWays> {
  using WalkEnds::WalkEnds;
};

namespace {
using Visits = WalkEnds<RoomWalk::Walk, kWays>::Visits;
}  // namespace

RoomWalk::RoomWalk(const FloorDataTable& floors) : floors_(&floors) {}
RoomWalk::~RoomWalk() = default;

void RoomWalk::keep() { kept_ = std::make_unique<Kept>(floors_->level()); }

void RoomWalk::change(const Cell& cell) {
  changed_[cell] = cell;
  const auto at = static_cast<std::size_t>(cell.room);
  if (changedSectors_.size() <= at) changedSectors_.resize(at + 1);
  const Room& r = *roomAt(floors_->level(), cell.room);
  if (changedSectors_[at].empty())
    changedSectors_[at].assign(static_cast<std::size_t>(sectorCount(r)), false);
  changedSectors_[at][*tableIndex(r, cell.zi, cell.xi)] = true;
}

bool RoomWalk::changedAt(int room, std::int64_t zi, std::int64_t xi) const {
  const auto at = static_cast<std::size_t>(room);
  if (room < 0 || at >= changedSectors_.size() || changedSectors_[at].empty()) return false;
  const auto index = tableIndex(*roomAt(floors_->level(), room), zi, xi);
  return index && changedSectors_[at][*index];
}

RoomWalk::Walk RoomWalk::floorBelow(int room, std::int32_t x, std::int32_t z) const {
  return vertical(throughDoorways(room, x, z), x, z, true);
}

std::optional<RoomWalk::Cell> RoomWalk::cellAt(int room, std::int64_t zi, std::int64_t xi) const {
  const Room* r = roomAt(floors_->level(), room);
  if (r == nullptr) return std::nullopt;
  if (changedAt(room, zi, xi)) return changed_.at(TileAddress{room, zi, xi});
  const auto sector = sectorAt(*r, zi, xi);
  if (!sector) return std::nullopt;
  return Cell{{room, zi, xi},    sector->floorDataIndex, sector->roomBelow,
              sector->roomAbove, sector->floor * kClick, sector->ceiling * kClick};
}

// Room_GetSector, its first half: the tile index clamped into the room, and in
// the first and last row the column kept off the corners (1..cols-2); then the
// doorway of the sector there, followed from room to room.
RoomWalk::Walk RoomWalk::throughDoorways(int room, std::int32_t x, std::int32_t z) const {
  const Level& level = floors_->level();
  Visits visits(kept_.get(), static_cast<std::size_t>(WalkWay::kDoorways));
  Walk walk;
  for (int steps = 0;; ++steps) {
    const Room* r = roomAt(level, room);
    if (r == nullptr) {
      walk.problem = {DamageCode::kRoomMissing, room, 0,
                      steps == 0 ? WalkStep::kStart : WalkStep::kDoorway};
      break;
    }
    if (steps > level.roomCount) {
      walk.problem = {DamageCode::kDoorwaysLoop, room};
      walk.hangs = true;
      break;
    }
    if (steps > 0) {
      if (const Walk* ended = visits.enter(room, x, z)) {
        walk = *ended;
        break;
      }
    }
    const std::int64_t rows = r->zSectors;
    const std::int64_t cols = r->xSectors;
    std::int64_t zi = tileIndexAt(z, r->info.z);
    std::int64_t xi = tileIndexAt(x, r->info.x);
    if (zi <= 0 || zi >= rows - 1) {
      zi = zi <= 0 ? 0 : rows - 1;
      if (xi < 1)
        xi = 1;
      else if (xi > cols - 2)
        xi = cols - 2;
    } else if (xi < 0) {
      xi = 0;
    } else if (xi >= cols) {
      xi = cols - 1;
    }
    walk.cell = cellAt(room, zi, xi);
    if (!walk.cell) {
      walk.problem = {DamageCode::kOutsideTiles, room, 0,
                      steps == 0 ? WalkStep::kStart : WalkStep::kDoorway};
      break;
    }
    const FloorBrief& data = floors_->brief(walk.cell->floorDataIndex);
    if (!data.damage.empty()) {
      walk.problem = data.damage;
      walk.problem.room = room;
      break;
    }
    if (!data.doorTo) break;
    room = *data.doorTo;
  }
  visits.end(walk, walk.hangs);
  return walk;
}

// One room on below (or above) the walk's sector, read at the point without a
// clamp, as Room_GetSector, Room_GetHeight, Room_GetCeiling and
// Room_AlterFloorHeight step; false when there is none or the step fails.
bool RoomWalk::step(Walk& walk, std::int32_t x, std::int32_t z, bool down, int& steps) const {
  const Level& level = floors_->level();
  if (!walk.problem.empty()) return false;
  const int next = down ? walk.cell->roomBelow : walk.cell->roomAbove;
  if (next == kNoRoom) return false;
  const Room* r = roomAt(level, next);
  if (r == nullptr) {
    walk.problem = {DamageCode::kRoomMissing, next, 0,
                    down ? WalkStep::kOpening : WalkStep::kOpeningUp};
    return false;
  }
  if (++steps > level.roomCount) {
    walk.problem = {down ? DamageCode::kRoomsBelowLoop : DamageCode::kRoomsAboveLoop, next};
    walk.hangs = true;
    return false;
  }
  walk.cell = cellAt(next, tileIndexAt(z, r->info.z), tileIndexAt(x, r->info.x));
  if (!walk.cell) {
    walk.problem = {DamageCode::kOutsideTiles, next, 0,
                    down ? WalkStep::kOpening : WalkStep::kOpeningUp};
    return false;
  }
  return true;
}

RoomWalk::Walk RoomWalk::vertical(Walk walk, std::int32_t x, std::int32_t z, bool down) const {
  Visits visits(kept_.get(), static_cast<std::size_t>(down ? WalkWay::kAllDown : WalkWay::kAllUp));
  int steps = 0;
  while (step(walk, x, z, down, steps)) {
    if (const Walk* ended = visits.enter(walk.cell->room, x, z)) {
      walk = *ended;
      break;
    }
  }
  visits.end(walk, walk.hangs);
  return walk;
}

// Room_GetSector: through the doorways, then down while the probe is at or
// below the floor, or up while it is above the ceiling. A wall's floor is far
// above any probe, so the walk goes on below a wall.
RoomWalk::Walk RoomWalk::sectorFor(int room, std::int32_t x, std::int32_t y, std::int32_t z,
                                   WalkWay way) const {
  return belowOrAbove(throughDoorways(room, x, z), x, y, z, way);
}

// The rest of sectorFor, from the sector the doorways lead to.
RoomWalk::Walk RoomWalk::belowOrAbove(Walk walk, std::int32_t x, std::int32_t y, std::int32_t z,
                                      WalkWay way) const {
  if (!walk.problem.empty()) return walk;
  const bool down = y >= walk.cell->floor;
  if (!down && y >= walk.cell->ceiling) return walk;
  const WalkWay onward =
      way == WalkWay::kNotKept ? way : static_cast<WalkWay>(static_cast<int>(way) + !down);
  Visits visits(onward == WalkWay::kNotKept ? nullptr : kept_.get(),
                static_cast<std::size_t>(std::max(static_cast<int>(onward), 0)));
  int steps = 0;
  while (step(walk, x, z, down, steps)) {
    if (const Walk* ended = visits.enter(walk.cell->room, x, z)) {
      walk = *ended;
      break;
    }
    if (down ? y < walk.cell->floor : y >= walk.cell->ceiling) break;
  }
  visits.end(walk, walk.hangs);
  return walk;
}

std::int32_t RoomWalk::floorAt(const Cell& bottom, std::int32_t x, std::int32_t y,
                               std::int32_t z) const {
  const Level& level = floors_->level();
  const FloorDataRead read = floors_->at(bottom.floorDataIndex);
  const FloorData& data = *read;
  std::int32_t height = bottom.floor;
  if (data.floorSlope) height = wrap16(height + floorHeightAt(0, data.floorSlope, x, z));
  for (const Entity* item : listedFloorItems(level, data))
    height = itemFloor(*item, x, y, z, height);
  return height;
}

std::int32_t RoomWalk::ceilingAt(const Cell& top, const Cell& bottom, std::int32_t x,
                                 std::int32_t y, std::int32_t z) const {
  const Level& level = floors_->level();
  std::int32_t height = top.ceiling;
  const FloorDataRead aboveRead = floors_->at(top.floorDataIndex);
  const FloorData& above = *aboveRead;
  if (above.ceilingTilt) height = wrap16(height + ceilingTilt(*above.ceilingTilt, x, z));
  const FloorDataRead read = floors_->at(bottom.floorDataIndex);
  const FloorData& data = *read;
  for (const Entity* item : listedFloorItems(level, data))
    height = itemCeiling(*item, x, y, z, height);
  return height;
}

}  // namespace startset
