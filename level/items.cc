/*
 * Tells which items are floor, ceiling or wall when a level starts, and which of them act around a
 * corner. The free functions work on a single entity: the table gives its id a role, and role and
 * angle settle the tiles it covers and its y there. StartItems applies them to a level: the
 * constructor places the entities found in the table and indexes them, then aroundCorner gathers
 * those that touch a corner's tiles. Blocks, pillars and doors come from the set-up's recorded
 * changes, floor items from the triggers that list them. aroundCorner reuses buffers held in the
 * object, so calls on one object must not overlap.
 */
#include "level/items.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <tuple>
#include <type_traits>

#include "level/sectors.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {
namespace {

// Ids from TRX, libtrx objects/ids_tr1.def (the first game's list; later games
// number them differently); roles from the set-up of each in
// src/tr1/game/objects/setup.c.
constexpr std::array<FloorItemType, 20> kTypes{{
    {35, ItemRole::kCollapsibleFloor, "collapsible floor"},
    {41, ItemRole::kDrawbridge, "drawbridge"},
    {48, ItemRole::kMovableBlock, "movable block 1"},
    {49, ItemRole::kMovableBlock, "movable block 2"},
    {50, ItemRole::kMovableBlock, "movable block 3"},
    {51, ItemRole::kMovableBlock, "movable block 4"},
    {52, ItemRole::kSlidingPillar, "sliding pillar"},
    {57, ItemRole::kDoor, "door 1"},
    {58, ItemRole::kDoor, "door 2"},
    {59, ItemRole::kDoor, "door 3"},
    {60, ItemRole::kDoor, "door 4"},
    {61, ItemRole::kDoor, "door 5"},
    {62, ItemRole::kDoor, "door 6"},
    {63, ItemRole::kDoor, "door 7"},
    {64, ItemRole::kDoor, "door 8"},
    {65, ItemRole::kTrapdoor, "trapdoor 1"},
    {66, ItemRole::kTrapdoor, "trapdoor 2"},
    {68, ItemRole::kBridgeFlat, "flat bridge"},
    {69, ItemRole::kBridgeTilt1, "bridge tilted by one click"},
    {70, ItemRole::kBridgeTilt2, "bridge tilted by two clicks"},
}};

// Null when the room does not exist or the point lies outside its grid, so a caller can tell "no
// sector here" from a sector. The indices go z first, then x, as in TileAddress.
std::optional<TileAddress> addressAt(const Level& level, int room, std::int32_t x, std::int32_t z) {
  const Room* r = roomAt(level, room);
  if (r == nullptr) return std::nullopt;
  const std::int64_t zi = tileIndexAt(z, r->info.z);
  const std::int64_t xi = tileIndexAt(x, r->info.x);
  if (!sectorAt(*r, zi, xi)) return std::nullopt;
  return TileAddress{room, zi, xi};
}

}  // namespace

// A trapdoor covers its own tile and the next one in the direction its angle
// gives; a lowered drawbridge the two tiles in front of its hinge (TRX,
// src/tr1/game/objects/general/trapdoor.c and drawbridge.c, M_IsItemOnTop).
// Any angle but the four exact quarters covers nothing.
bool itemCoversTile(const Entity& item, ItemRole role, std::int64_t tx, std::int64_t tz) {
  const std::int64_t ix = worldTile(item.x);
  const std::int64_t iz = worldTile(item.z);
  // Distances in tiles from the item's own tile. A trapdoor at tile z 1 with angle 0 covers z 1
  // and 2; a drawbridge at z 4 with angle 0 covers z 3 and 2, because its sign is reversed and its
  // own tile is left out.
  const int near = role == ItemRole::kTrapdoor ? 0 : 1;
  const int far = role == ItemRole::kTrapdoor ? 1 : 2;
  const auto along = [&](std::int64_t at, std::int64_t base, int sign) {
    return at == base + sign * near || at == base + sign * far;
  };
  const int sign = role == ItemRole::kTrapdoor ? 1 : -1;
  switch (item.angle) {
    case 0x0000:
      return tx == ix && along(tz, iz, sign);
    case 0x8000:
      return tx == ix && along(tz, iz, -sign);
    case 0x4000:
      return tz == iz && along(tx, ix, sign);
    case 0xC000:
      return tz == iz && along(tx, ix, -sign);
    default:
      return false;
  }
}

std::int32_t bridgeTiltOffset(const Entity& item, std::int32_t x, std::int32_t z) {
  std::int32_t offset = 0;
  switch (item.angle) {
    case 0x0000:
      // The outer mask turns a full tile back into 0: x 2048 gives 1024 & 1023 = 0, while x 2047
      // gives 1024 - 1023 = 1. Masking also keeps the result within 0 to 1023 for a negative x,
      // which % would not.
      offset = (kTileSize - (x & (kTileSize - 1))) & (kTileSize - 1);
      break;
    case 0x8000:
      offset = x & (kTileSize - 1);
      break;
    case 0x4000:
      offset = z & (kTileSize - 1);
      break;
    // 0xC000 lands here together with any inexact angle, so a bridge turned oddly still has a
    // tilt, where itemCoversTile would answer no.
    default:
      offset = (kTileSize - (z & (kTileSize - 1))) & (kTileSize - 1);
      break;
  }
  return offset;
}

// The braces hold dz, then dx. Callers add the step to z and x tile indices, so swapping the two
// would shut a tile on the wrong side.
TileStep doorShutStep(const Entity& door) {
  switch (door.angle) {
    case 0x0000:
      return {-1, 0};
    case 0x8000:
      return {1, 0};
    case 0x4000:
      return {0, -1};
    default:
      return {0, 1};
  }
}

namespace {

// The floor a bridge gives at world x, z: its y, and on a tilted one its y
// lowered by a quarter (one click) or a half (two clicks) of the offset along
// its tilt.
std::int32_t bridgeFloor(const Entity& item, ItemRole role, std::int32_t x, std::int32_t z) {
  if (role == ItemRole::kBridgeFlat) return item.y;
  // y grows downward, so adding lowers the floor. The largest offset, 1023, gives 255 for one
  // click and 511 for two, never the full 256 or 512, as the division drops the remainder.
  return wrapped(item.y, bridgeTiltOffset(item, x, z) / (role == ItemRole::kBridgeTilt1 ? 4 : 2));
}

}  // namespace

std::span<const FloorItemType> floorItemTypes() { return kTypes; }

std::optional<FloorItemType> floorItemType(std::uint16_t typeId) {
  // Ids are unique in the table, so the first match is the only one. An empty result is how the
  // rest of the code recognises an entity that plays no part here.
  for (const FloorItemType& type : kTypes)
    if (type.id == typeId) return type;
  return std::nullopt;
}

// Compares with the whole mask, as a plain non-zero test would accept a single bit: 0x2000 is not
// active, 0x3E00 and 0x3F00 are.
bool startsActive(const Entity& item) { return (item.flags & kItemActivation) == kItemActivation; }
bool startsInvisible(const Entity& item) {
  return (item.flags & kItemInvisible) != 0 && !startsActive(item);
}

// Returning `height` unchanged means the item has no say, so calls can be chained, each taking the
// previous result. A flat bridge at y -512 answers -512 to a probe at -600, and leaves `height`
// alone for a probe at 0, which is already below it.
std::int32_t itemFloor(const Entity& item, std::int32_t x, std::int32_t y, std::int32_t z,
                       std::int32_t height) {
  const auto type = floorItemType(item.typeId);
  if (!type) return height;
  switch (type->role) {
    case ItemRole::kBridgeFlat:
      return y <= item.y ? wrap16(item.y) : height;
    case ItemRole::kBridgeTilt1:
    case ItemRole::kBridgeTilt2: {
      // The tilt-1 bridge as the tilt-2 one (bridge.c, BridgeTilt1Floor,
      // early port); the current open engine also needs the bridge below
      // the floor so far.
      const int share = type->role == ItemRole::kBridgeTilt1 ? 4 : 2;
      const std::int32_t at = wrapped(item.y, bridgeTiltOffset(item, x, z) / share);
      return y <= at ? wrap16(at) : height;
    }
    case ItemRole::kTrapdoor:
      // The shift rounds down for negative coordinates too, so x -1 is tile -1; dividing by 1024
      // would put it in tile 0.
      if (!itemCoversTile(item, type->role, x >> 10, z >> 10)) return height;
      // Unlike the bridges, a trapdoor must also lie above the floor found so far, or it would
      // replace a higher floor with a lower one.
      return y <= item.y && item.y < height ? wrap16(item.y) : height;
    case ItemRole::kCollapsibleFloor:
      return y <= wrapped(item.y, -2 * kClick) ? wrap16(wrapped(item.y, -2 * kClick)) : height;
    default:
      return height;
  }
}

// The counterpart of itemFloor: the tests on y are exact opposites (`>` against `<=`), so for one
// probe a bridge or a collapsible floor is floor or ceiling, never both.
std::int32_t itemCeiling(const Entity& item, std::int32_t x, std::int32_t y, std::int32_t z,
                         std::int32_t height) {
  const auto type = floorItemType(item.typeId);
  if (!type) return height;
  switch (type->role) {
    case ItemRole::kBridgeFlat:
      return y > item.y ? wrap16(wrapped(item.y, kClick)) : height;
    case ItemRole::kBridgeTilt1:
    case ItemRole::kBridgeTilt2: {
      const int share = type->role == ItemRole::kBridgeTilt1 ? 4 : 2;
      const std::int32_t at = wrapped(item.y, bridgeTiltOffset(item, x, z) / share);
      return y > at ? wrap16(wrapped(at, kClick)) : height;
    }
    case ItemRole::kTrapdoor:
      if (!itemCoversTile(item, type->role, x >> 10, z >> 10)) return height;
      // The trapdoor has to be below the ceiling found so far, since only then does it narrow the
      // space.
      return y > item.y && item.y > height ? wrap16(wrapped(item.y, kClick)) : height;
    case ItemRole::kCollapsibleFloor:
      // An item at y 512 has its floor at 0 and its ceiling at 256, so the slab is one click
      // thick.
      return y > wrapped(item.y, -2 * kClick) ? wrap16(wrapped(item.y, -kClick)) : height;
    default:
      return height;
  }
}

StartItems::StartItems(const RoomWalk& walk, std::span<const TileItem> setUp) : walk_(&walk) {
  const Level& level = walk.floors().level();
  for (int e = 0; e < entityCount(level); ++e) {
    const Entity item = level.entities[e];
    const auto type = floorItemType(item.typeId);
    // Types outside the table are dropped here, so a place in items_ is not an entity index;
    // placed.item.entity keeps the latter.
    if (!type) continue;
    Placed placed;
    placed.item.entity = e;
    placed.item.type = *type;
    placed.item.opensByItself = startsActive(item);
    switch (type->role) {
      case ItemRole::kMovableBlock:
      case ItemRole::kSlidingPillar:
      case ItemRole::kDoor:
        // What the model's set-up did for it, sector by sector.
        for (const TileItem& act : setUp)
          if (act.entity == e) placed.acts.push_back(act);
        break;
      default:
        // Floor items: the game's height code asks each item that the tile's
        // trigger lists (control.c, GetHeight), and each answers only for
        // one above it.
        placed.onTrigger = true;
        break;
    }
    items_.push_back(std::move(placed));
  }
  // Runs once items_ is complete. Places are handed out in rising order, which leaves onTrigger_
  // in entity order as well.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].onTrigger) onTrigger_.push_back(i);
    for (const TileItem& act : items_[i].acts) actsAt_.push_back({act, i});
  }
  // aroundCorner's equal_range needs this order by sector.
  std::sort(actsAt_.begin(), actsAt_.end(), [](const ActAt& a, const ActAt& b) {
    return std::tie(a.sector, a.placed) < std::tie(b.sector, b.placed);
  });
  for (const ActAt& act : actsAt_) {
    const int r = act.sector.room;
    // Rooms skipped here are the ones mayActIn always says yes to, so the two limits must stay the
    // same or items would be missed.
    if (r < 0 || r >= kRoomsMarked) continue;
    if (static_cast<std::size_t>(r) >= roomActs_.size())
      roomActs_.resize(static_cast<std::size_t>(r) + 1);
    roomActs_[static_cast<std::size_t>(r)] = true;
  }
}

std::vector<TileItem> StartItems::aroundCorner(int room, std::int32_t x, std::int32_t z) const {
  const FloorDataTable& floors = walk_->floors();
  const Level& level = floors.level();
  std::vector<TileItem> found;
  if (items_.empty()) return found;

  std::array<CornerTile, 4>& around = around_;  // over the last corner's
  std::size_t count = 0;
  // The two points on each axis lie on either side of the corner: x 2048 gives 2047 and 2048, in
  // tiles 1 and 2. wrapped keeps the lowest coordinate from overflowing.
  const std::array<std::int32_t, 2> xs{wrapped(x, -1), x}, zs{wrapped(z, -1), z};
  const std::array<std::int64_t, 2> txs{worldTile(xs[0]), worldTile(xs[1])};
  const std::array<std::int64_t, 2> tzs{worldTile(zs[0]), worldTile(zs[1])};
  bool anyListed = false;
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      const std::int32_t cx = xs[i], cz = zs[j];
      const std::int64_t tx = txs[i], tz = tzs[j];
      // Away from a tile's edge both points fall in the same tile, which must be entered once or
      // its items would be reported twice. The first point, at x - 1 or z - 1, is then the one
      // kept.
      if (std::any_of(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(count),
                      [&](const CornerTile& t) { return t.tx == tx && t.tz == tz; }))
        continue;
      // The slot still holds an earlier corner's tile, so everything later code reads is reset.
      // Old sectors may stay, because tile.count hides them.
      CornerTile& tile = around[count];
      tile.count = 0;
      tile.hasBottom = false;
      tile.x = cx;
      tile.z = cz;
      tile.tx = tx;
      tile.tz = tz;
      tile.listed.clear();
      ++count;
      // The room's own sector goes in before the floor's. When there is a floor, the last entry is
      // therefore its sector, which the floor items below rely on.
      if (const auto own = addressAt(level, room, cx, cz)) tile.add(*own);
      const RoomWalk::Walk below = walk_->floorBelow(room, cx, cz);
      if (below.problem.empty()) {
        tile.hasBottom = true;
        tile.add(*below.cell);
        // Index 0 is no floor data: no trigger to read.
        if (below.cell->floorDataIndex != 0) {
          const FloorDataRead read = floors.at(below.cell->floorDataIndex);
          for (const FloorTrigger& trigger : read->triggers)
            for (const int item : heightItems(trigger)) tile.listed.push_back(item);
          anyListed = anyListed || !tile.listed.empty();
        }
      }
    }
  }
  const std::span<const CornerTile> tiles(around.data(), count);

  // Only the floor items and those acting on one of the tiles' sectors can
  // count, taken in entity order.
  std::vector<std::size_t>& candidates = candidates_;
  candidates.clear();
  // A floor item counts only where a tile's trigger lists it.
  if (anyListed) candidates.assign(onTrigger_.begin(), onTrigger_.end());
  const auto bySector = [](const ActAt& a, const ActAt& b) { return a.sector < b.sector; };
  for (const CornerTile& tile : tiles) {
    for (std::size_t k = 0; k < tile.count; ++k) {
      if (!mayActIn(tile.sectors[k].room)) continue;
      // The comparison looks at the sector alone, so the 0 given as place has no effect.
      const auto [first, last] =
          std::equal_range(actsAt_.begin(), actsAt_.end(), ActAt{tile.sectors[k], 0}, bySector);
      for (auto at = first; at != last; ++at) candidates.push_back(at->placed);
    }
  }
  if (candidates.empty()) return found;
  // An item can be found through several sectors. Sorting the places restores entity order, and
  // unique depends on that sorting to drop repeats.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const std::size_t index : candidates) {
    const Placed& placed = items_[index];
    for (const TileItem& act : placed.acts) {
      const TileAddress& key = act;
      // Asks whether some tile holds the sector, so an act is reported once even when two tiles
      // lead down to the same one.
      if (std::any_of(tiles.begin(), tiles.end(),
                      [&](const CornerTile& tile) { return tile.holds(key); }))
        found.push_back(act);
    }
    if (!placed.onTrigger) continue;
    const Entity item = level.entities[placed.item.entity];
    const ItemRole role = placed.item.type.role;
    for (const CornerTile& tile : tiles) {
      // Without a floor the last sector may not exist or may be only the room's own, so nothing
      // can be placed there.
      if (!tile.hasBottom) continue;
      if (std::find(tile.listed.begin(), tile.listed.end(), placed.item.entity) ==
          tile.listed.end())
        continue;
      TileItem copy = placed.item;
      // Overwrites just the address part of the copy; entity, type and opensByItself stay. A floor
      // item reports the tile whose trigger lists it, once per such tile, not the tile it stands
      // on.
      static_cast<TileAddress&>(copy) = tile.sectors[tile.count - 1];
      copy.effect = StartEffect::kFloorFromAbove;
      copy.height = item.y;
      switch (role) {
        case ItemRole::kTrapdoor:
          // This continue belongs to the loop over tiles, so a listed but uncovered tile yields no
          // entry.
          if (!itemCoversTile(item, role, tile.tx, tile.tz)) continue;
          break;
        case ItemRole::kDrawbridge:
          // It stands up at start; its floor comes only once it is lowered.
          if (!itemCoversTile(item, role, tile.tx, tile.tz)) continue;
          copy.effect = StartEffect::kRaisedBridge;
          break;
        case ItemRole::kCollapsibleFloor:
          // Its floor lies two clicks above its position
          // (traps/falling_block.c, FallingBlock_GetFloorHeight).
          copy.effect = StartEffect::kGivesWay;
          copy.height = wrapped(item.y, -2 * kClick);
          break;
        default:
          // Taken at the corner's own point in this tile, so one tilted bridge can have different
          // heights on neighbouring tiles.
          copy.height = bridgeFloor(item, role, tile.x, tile.z);
          break;
      }
      found.push_back(copy);
    }
  }
  return found;
}

}  // namespace startset
