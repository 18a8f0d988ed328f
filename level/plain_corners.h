// Tile corners whose starts the game reads alike. Every point the first
// frames probe from a start at a tile's corner lies on the four tiles that
// share it (the farthest, frame 1's push under water and the wide probe from
// there, stays within some 600 units); on the room's first row or column two
// of them lie outside it, and the game reads those points on the two inside.
// Where those four (or two) are one flat floor with no floor data, no opening
// and nothing the set-up changed, in a room with no alternate, far from the
// 32-bit edge, and no static with collision comes near, the game meets the
// same floor and ceiling at every probe and does the same with each such
// start of the room: only her place differs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/level.h"
#include "level/room_walk.h"
#include "level/sectors.h"
#include "level/statics.h"

namespace startset {

// Which of a corner's four tiles lie outside the room, before its first row
// or its first column: the game reads a point there on the row or column
// inside (Room_GetSector clamps the tile into the room).
enum class Outside : std::uint8_t { kNone, kRowBefore, kColumnBefore };

// What every start at a plain corner of one room depends on, apart from the
// room: the four tiles' floor and ceiling bytes, and which lie outside.
struct PlainCorner {
  std::int8_t floor = 0;
  std::int8_t ceiling = 0;
  Outside outside = Outside::kNone;
  bool operator==(const PlainCorner&) const = default;
};

class PlainCorners {
 public:
  // `walk` reads the sectors as the set-up leaves them; both must outlive
  // this.
  PlainCorners(const RoomWalk& walk, const StaticMeshTable& meshes);

  // The corner of tile zi, xi of room `room` (from 0), the tile's lowest x
  // and z, whose own sector is `own` as the level holds it: its floor and
  // ceiling when it is plain, none otherwise.
  std::optional<PlainCorner> at(int room, std::int64_t zi, std::int64_t xi,
                                const Sector& own) const;

 private:
  const std::vector<std::uint16_t>& plainSectors(int room) const;

  const RoomWalk* walk_;
  const StaticMeshTable* meshes_;
  // By room, on first use: the sectors that may be one of a plain corner's
  // four (flat, empty, left alone by the set-up, far from the 32-bit edge,
  // neither reached by a static with collision nor holding one), by their
  // floor and ceiling bytes; the others a wall's.
  mutable std::vector<std::optional<std::vector<std::uint16_t>>> plainSectors_;
};

}  // namespace startset
