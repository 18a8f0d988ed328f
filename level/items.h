// The first game's items that are floor or wall when a level starts, and the
// ones that stand on the tiles around a corner.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "level/floor_data_table.h"
#include "level/level.h"
#include "level/room_walk.h"

namespace startset {

enum class ItemRole {
  kMovableBlock,
  kSlidingPillar,
  kDoor,
  kTrapdoor,
  kBridgeFlat,
  kBridgeTilt1,
  kBridgeTilt2,
  kDrawbridge,
  kCollapsibleFloor,
};

struct FloorItemType {
  std::uint16_t id;  // the first game's object id
  ItemRole role;
  const char* name;
};

// Every type that changes the floor or blocks at start, by id.
std::span<const FloorItemType> floorItemTypes();
std::optional<FloorItemType> floorItemType(std::uint16_t typeId);

// Entity flags the game's item set-up reads (TRX, libtrx items/enum.h and
// src/tr1/game/items.c, Item_Initialise).
constexpr std::uint16_t kItemInvisible = 0x0100;   // starts invisible: a block then stays out
constexpr std::uint16_t kItemActivation = 0x3E00;  // all five set: active from set-up

// Item_Initialise (items.c): an item flagged invisible starts invisible, but
// all five activation bits make it active whatever the other flag says.
bool startsActive(const Entity& item);
bool startsInvisible(const Entity& item);

// Whether a trapdoor covers world tile `tx`, `tz` (world x and z shifted
// right by 10): its own tile and the next one in the direction its angle
// gives; a lowered drawbridge the two tiles in front of its hinge (TRX,
// src/tr1/game/objects/general/trapdoor.c and drawbridge.c, M_IsItemOnTop).
// Any angle but the four exact quarters covers nothing.
bool itemCoversTile(const Entity& item, ItemRole role, std::int64_t tx, std::int64_t tz);

// How far along its tilt world x, z lies on a tilted bridge, 0 to 1023; its
// floor there is its y lowered by a quarter (one click) or a half (two clicks)
// of it (TRX, src/tr1/game/objects/general/bridge_common.c, Bridge_GetOffset,
// without the optional fixes).
std::int32_t bridgeTiltOffset(const Entity& item, std::int32_t x, std::int32_t z);

// An item's floor function at a point probed at `y`, over the floor
// `height` found so far (bridge.c, trapdoor.c, falling_block.c, the
// *_GetFloorHeight functions, without the optional fixes): each answers only
// for one at or above it. A drawbridge is raised at start and answers
// nothing; a trapdoor is closed.
std::int32_t itemFloor(const Entity& item, std::int32_t x, std::int32_t y, std::int32_t z,
                       std::int32_t height);
// An item's ceiling function (the *_GetCeilingHeight functions): it answers
// for one below it, so a start below a bridge meets it: a bridge or trapdoor
// is a ceiling one click under its floor, a collapsing floor one click above
// its position.
std::int32_t itemCeiling(const Entity& item, std::int32_t x, std::int32_t y, std::int32_t z,
                         std::int32_t height);

// The step from a door's own sector to the one its set-up shuts, by its
// angle: 0 steps to -z, 0x8000 to +z, 0x4000 to -x, any other angle to +x
// (TRX, src/tr1/game/objects/general/door.c, Door_Initialise).
struct TileStep {
  std::int64_t dz = 0;
  std::int64_t dx = 0;
};
TileStep doorShutStep(const Entity& door);

enum class StartEffect {
  kRaisesFloor,     // set-up raises the sector's floor by `height` units
  kWall,            // set-up makes the sector a wall until the door opens
  kFloorFromAbove,  // a floor at y `height` for one who comes from above it; a start
                    // written at kStartHeight, below everything, passes under it
  kGivesWay,        // like kFloorFromAbove, and it falls once she stands on it
  kRaisedBridge,    // a drawbridge standing up: no floor on its span, its body blocks
};

// An item and the sector it acts on.
struct TileItem : TileAddress {
  int entity = 0;  // index from 0
  FloorItemType type{};
  StartEffect effect = StartEffect::kWall;
  std::int32_t height = 0;     // kRaisesFloor: the rise in units; a floor: its y; else the item's y
  bool opensByItself = false;  // all activation bits: a door or drawbridge opens, a trapdoor
                               // drops, on the first frames
};

// The level's items that are floor or wall at start, each placed once: where
// a block or a door acts does not depend on the tile asked about. The level's
// entity count and each entity's room are clamped to what exists.
class StartItems {
 public:
  // `setUp`: what the level's set-up did, sector by sector, in entity order
  // (FirstFramesModel::setUp); `walk`, the walk over the sectors it left
  // (FirstFramesModel::walk), which must outlive the items.
  StartItems(const RoomWalk& walk, std::span<const TileItem> setUp);

  bool empty() const { return items_.empty(); }

  // The items acting on the tiles that share the corner nearest world `x`,
  // `z` of room `room` (from 0): the tiles holding x - 1 or x along x and
  // z - 1 or z along z, seen from that room, then through its doorways and
  // rooms below as the game walks to the floor. A floor item counts on a tile
  // only when the tile's trigger lists it, as the game's height code asks
  // only those. In entity order.
  std::vector<TileItem> aroundCorner(int room, std::int32_t x, std::int32_t z) const;

 private:
  struct Placed {
    TileItem item;               // entity, type and whether it opens by itself
    std::vector<TileItem> acts;  // a block's or a door's sectors, with what it does to each
    bool onTrigger = false;      // a floor item: acts on a tile whose trigger lists it
  };
  std::vector<Placed> items_;
  // Each sector a block or a door acts on, with its item's place in items_,
  // by sector: a corner's tiles find their items without a scan of them all.
  struct ActAt {
    TileAddress sector;
    std::size_t placed;
  };
  std::vector<ActAt> actsAt_;
  // Which rooms a block or a door acts in, by index: most of a level's
  // sectors need no search of actsAt_. Rooms past kRoomsMarked are searched.
  static constexpr int kRoomsMarked = 1 << 16;
  std::vector<bool> roomActs_;
  bool mayActIn(int room) const {
    if (room < 0 || room >= kRoomsMarked) return true;  // not marked: search
    return static_cast<std::size_t>(room) < roomActs_.size() &&
           roomActs_[static_cast<std::size_t>(room)];
  }
  std::vector<std::size_t> onTrigger_;           // the floor items' places in items_
  mutable std::vector<std::size_t> candidates_;  // aroundCorner's, kept between calls
  // Each tile around a corner: the sectors the game passes on its way to the
  // floor there, the items the trigger of the last one lists, and the
  // corner's nearest point in the tile.
  struct CornerTile {
    std::array<TileAddress, 2> sectors;  // its own, then the floor's when that is another
    std::size_t count = 0;               // of sectors
    bool holds(const TileAddress& key) const {
      return (count > 0 && sectors[0] == key) || (count > 1 && sectors[1] == key);
    }
    void add(const TileAddress& key) {
      if (!holds(key)) sectors[count++] = key;
    }
    bool hasBottom = false;   // where the floor is: the last of sectors
    std::vector<int> listed;  // the items the height loops ask there
    std::int32_t x = 0, z = 0;
    std::int64_t tx = 0, tz = 0;
  };
  // At most four tiles share a corner; kept between calls with their lists'
  // storage, so that a corner allocates nothing.
  mutable std::array<CornerTile, 4> around_;
  const RoomWalk* walk_;  // to the floors under tiles' corners
};

}  // namespace startset
