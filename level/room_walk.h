// How the game finds the sector that holds a point: the doorway of the sector
// there, followed from room to room, then rooms below or above. Every reader
// of the level that asks where a point lies (the first frames, the items
// around a corner, the walls beside her, a room's ways out) asks here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "level/damage.h"
#include "level/floor_data_table.h"
#include "level/level.h"
#include "level/sectors.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {

constexpr std::int32_t kNoHeightY = kNoHeight * kClick;  // the game's NO_HEIGHT, in world units

// The ways a walk goes on from a room it enters, each kept in a table of its
// own once walks are kept: through doorways; down to the last room below, or
// up to the last one above; and down or up while the probe of a start on
// land, or of one under water, is still beyond the floor or the ceiling. A
// probe at any other height is not kept.
enum class WalkWay : int {
  kNotKept = -1,
  kDoorways = 0,
  kAllDown,
  kAllUp,
  kLandProbeDown,
  kLandProbeUp,
  kWaterProbeDown,
  kWaterProbeUp,
};

class RoomWalk {
 public:
  // One sector as the walk reads it, world heights (room from 0): the level's
  // own, or as a change (the set-up's) left it.
  struct Cell : TileAddress {
    std::uint16_t floorDataIndex = 0;
    std::uint8_t roomBelow = kNoRoom;
    std::uint8_t roomAbove = kNoRoom;
    std::int32_t floor = 0;  // world y
    std::int32_t ceiling = 0;
    bool isWall() const { return floor == kNoHeightY; }  // no floor: the no-height byte
  };

  // Where one walk ends: its last sector, or why it could not end on one.
  struct Walk {
    std::optional<Cell> cell;
    Damage problem;      // empty when the walk ended on a sector
    bool hangs = false;  // a loop: the game never returns
  };

  // Over the level's own sectors until `change` alters one. `floors` must
  // outlive the walk.
  explicit RoomWalk(const FloorDataTable& floors);
  ~RoomWalk();
  RoomWalk(const RoomWalk&) = delete;
  RoomWalk& operator=(const RoomWalk&) = delete;

  const FloorDataTable& floors() const { return *floors_; }

  // The sector at zi, xi of room `room` as the walk reads it; none outside
  // the room's table or for a room the level lacks.
  std::optional<Cell> cellAt(int room, std::int64_t zi, std::int64_t xi) const;
  // Every later walk reads `cell` in place of its sector. Only before `keep`.
  void change(const Cell& cell);
  // Whether a change holds the sector at zi, xi of room `room`.
  bool changedAt(int room, std::int64_t zi, std::int64_t xi) const;
  // From here on, where a walk along a kept way ends is kept by the room and
  // tile it enters: every walk that enters there later ends alike.
  void keep();

  // Room_GetSector, its first half: through the doorways from the sector at
  // x, z of room `room` (the tile index clamped into the room).
  Walk throughDoorways(int room, std::int32_t x, std::int32_t z) const;
  // All the way down (or up) the rooms below (above) the walk's sector.
  Walk vertical(Walk walk, std::int32_t x, std::int32_t z, bool down) const;
  // Room_GetSector: through the doorways, then down while y is at or below
  // the floor, or up while it is above the ceiling.
  Walk sectorFor(int room, std::int32_t x, std::int32_t y, std::int32_t z, WalkWay way) const;
  // The rest of sectorFor, from the sector the doorways lead to.
  Walk belowOrAbove(Walk walk, std::int32_t x, std::int32_t y, std::int32_t z, WalkWay way) const;
  // The sector that holds the floor under x, z: through the doorways, then
  // all the way down.
  Walk floorBelow(int room, std::int32_t x, std::int32_t z) const;

  // Room_GetHeight on the bottom sector of a walk, for one at y: the floor
  // at x, z with its tilt wherever the slope entry stands, then the floor
  // functions of the items its triggers list.
  std::int32_t floorAt(const Cell& bottom, std::int32_t x, std::int32_t y, std::int32_t z) const;
  // GetCeiling (control.c, early port): the ceiling of the topmost sector
  // above, with the tilt that sector's first words give
  // (FloorData::ceilingTilt); then the ceiling functions of the items the
  // bottom sector's triggers list.
  std::int32_t ceilingAt(const Cell& top, const Cell& bottom, std::int32_t x, std::int32_t y,
                         std::int32_t z) const;

 private:
  struct Kept;
  bool step(Walk& walk, std::int32_t x, std::int32_t z, bool down, int& steps) const;

  const FloorDataTable* floors_;
  std::unique_ptr<Kept> kept_;  // none until `keep`
  std::map<TileAddress, Cell> changed_;
  // By room, then sector: whether changed_ holds it (a room left alone has
  // none), so that most sectors are never looked up there.
  std::vector<std::vector<bool>> changedSectors_;
};

}  // namespace startset
