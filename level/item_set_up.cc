#include "level/item_set_up.h"

#include "level/sectors.h"
#include "level/units.h"

// Sources, read for their facts: TRX's early port of the original functions
// (src/game/..., cb928f93, the original game's reading) and its current code
// (src/tr1/game/...).

namespace startset {

ItemSetUp::ItemSetUp(RoomWalk& walk) : walk_(&walk) {
  const Level& level = walk.floors().level();
  for (int e = 0; e < entityCount(level) && problem_.empty(); ++e) {
    const Entity& item = level.entities[e];
    const auto type = floorItemType(item.typeId);
    if (!type) continue;
    switch (type->role) {
      case ItemRole::kMovableBlock:
        // InitialiseMovableBlock (traps/movable_block.c, early port): every
        // block that does not start invisible, whatever its height. The
        // current open engine skips one above its floor
        // (objects/traps/movable_block.c, MovableBlock_Initialise).
        if (!startsInvisible(item)) raiseFloor(item, *type, kTileSize, floatsAboveFloor(item));
        break;
      case ItemRole::kSlidingPillar:
        // SlidingPillar_Initialise (sliding_pillar.c): always, invisible too.
        raiseFloor(item, *type, 2 * kTileSize);
        break;
      case ItemRole::kDoor:
        shutDoor(item, *type);
        break;
      default:
        break;
    }
  }
}

const RoomWalk::Cell* ItemSetUp::laterUnraised(const TileAddress& sector) const {
  const auto found = laterUnraised_.find(sector);
  return found == laterUnraised_.end() ? nullptr : &found->second;
}

void ItemSetUp::record(const Entity& item, const FloorItemType& type, const TileAddress& sector,
                       StartEffect effect, std::int32_t height) {
  TileItem act;
  static_cast<TileAddress&>(act) = sector;
  act.entity = static_cast<int>(&item - walk_->floors().level().entities);
  act.type = type;
  act.effect = effect;
  act.height = height;
  act.opensByItself = startsActive(item);
  changes_.push_back(act);
}

// AlterFloorHeight (movable_block.c, early port): the sector at the item's
// own height (GetFloor: doorways, then rooms below or above by that height)
// and, from the room that walk ends in, the sector at that height less the
// rise and 1024, whose ceiling counts. The floor rises in clicks, kept in a
// byte; one that meets that ceiling becomes a wall, and a wall's floor
// becomes that ceiling less the rise. The current open engine's rework
// (room.c, Room_AlterFloorHeight) takes the topmost and bottom sectors at
// the item's point instead.
void ItemSetUp::raiseFloor(const Entity& item, const FloorItemType& type, std::int32_t rise,
                           bool laterSkips) {
  const RoomWalk::Walk under =
      walk_->sectorFor(item.room, item.x, item.y, item.z, WalkWay::kNotKept);
  const RoomWalk::Walk over =
      under.problem.empty()
          ? walk_->sectorFor(under.cell->room, item.x, wrapped(item.y, -rise - kTileSize), item.z,
                             WalkWay::kNotKept)
          : under;
  for (const RoomWalk::Walk* walk : {&under, &over}) {
    if (walk->problem.empty()) continue;
    problem_ = walk->problem;
    item_ = static_cast<int>(&item - walk_->floors().level().entities);
    hangs_ = walk->hangs;
    return;
  }
  const auto clicks = [](std::int32_t y) { return static_cast<std::int8_t>(y / kClick); };
  const int riseClicks = rise / kClick;
  RoomWalk::Cell cell = *under.cell;
  const std::int8_t ceiling = clicks(over.cell->ceiling);
  std::int8_t floor = clicks(cell.floor);
  if (floor == kNoHeight) {
    floor = static_cast<std::int8_t>(ceiling - riseClicks);
  } else {
    floor = static_cast<std::int8_t>(floor - riseClicks);
    if (floor == ceiling) floor = kNoHeight;
  }
  cell.floor = floor * kClick;
  if (laterSkips) laterUnraised_.emplace(cell, *under.cell);
  walk_->change(cell);
  record(item, type, cell, StartEffect::kRaisesFloor, rise);
}

// InitialiseDoor (door.c, early port): the sector next to the door's own on
// the side its angle gives, and when that one is a doorway the sector at the
// door's position in the room beyond (by that room's origin), become walls
// with no floor data and no openings until the door opens; so does the same
// sector of each of those rooms' alternates. Frame 1 meets them shut, even
// for a door that opens by itself.
void ItemSetUp::shutDoor(const Entity& item, const FloorItemType& type) {
  const Level& level = walk_->floors().level();
  const auto shutIn = [&](int room, std::int64_t dz, std::int64_t dx) {
    const Room* r = roomAt(level, room);
    if (r == nullptr) return std::optional<RoomWalk::Cell>{};
    const auto cell = walk_->cellAt(room, tileIndexAt(item.z, r->info.z) + dz,
                                    tileIndexAt(item.x, r->info.x) + dx);
    if (!cell) return cell;
    RoomWalk::Cell wall = *cell;
    wall.floorDataIndex = 0;
    wall.roomBelow = kNoRoom;
    wall.roomAbove = kNoRoom;
    wall.floor = kNoHeightY;
    wall.ceiling = kNoHeightY;
    walk_->change(wall);
    record(item, type, wall, StartEffect::kWall, item.y);
    return cell;
  };
  const auto shutWithAlternate = [&](int room, std::int64_t dz, std::int64_t dx) {
    const auto cell = shutIn(room, dz, dx);
    if (const Room* r = roomAt(level, room))
      if (const auto alternate = alternateIndex(*r)) shutIn(*alternate, dz, dx);
    return cell;
  };
  const TileStep step = doorShutStep(item);
  const auto front = shutWithAlternate(item.room, step.dz, step.dx);
  if (!front) return;
  if (const auto beyond = walk_->floors().at(front->floorDataIndex)->doorTo)
    shutWithAlternate(*beyond, 0, 0);
}

// MovableBlock_Initialise's test (current code): the block's y above the
// floor Item_GetHeight reads at its point (Room_GetSector at its y, then
// Room_GetHeight), with the sectors as the set-up has left them so far.
bool ItemSetUp::floatsAboveFloor(const Entity& item) const {
  const RoomWalk::Walk sector =
      walk_->sectorFor(item.room, item.x, item.y, item.z, WalkWay::kNotKept);
  if (!sector.problem.empty()) return false;
  const RoomWalk::Walk bottom = walk_->vertical(sector, item.x, item.z, true);
  if (!bottom.problem.empty()) return false;
  return item.y < walk_->floorAt(*bottom.cell, item.x, item.y, item.z);
}

}  // namespace startset
