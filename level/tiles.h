// Tile arithmetic, written once. Inside the code tiles are indexes from 0: zi
// along z, xi along x. Numbers from 1 (rows, columns, rooms) belong only where
// text meets a user. Positions follow the game's own 32-bit arithmetic: a
// difference or a corner that overflows wraps around, as it does in the game.
#pragma once

#include <compare>
#include <cstdint>

#include "level/units.h"

namespace startset {

// A tile of a room, the game's sector, wherever the code names one: the
// room's index, and the tile's row along z and column along x in the room's
// table, all from 0.
struct TileAddress {
  int room = 0;
  std::int64_t zi = 0;
  std::int64_t xi = 0;
  auto operator<=>(const TileAddress&) const = default;
};

// The tile index (from 0) that holds world `position` in a room whose origin
// is `origin`: the 32-bit difference, divided by the tile size rounding down.
inline std::int64_t tileIndexAt(std::int32_t position, std::int32_t origin) {
  // The difference wraps to 32 bits, as the game's does.
  const auto offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) -
                                                static_cast<std::uint32_t>(origin));
  return offset >= 0 ? offset / kTileSize : -((-std::int64_t{offset} + kTileSize - 1) / kTileSize);
}

// The world coordinate of the low corner of tile `index` (from 0) of a room
// whose origin is `origin`, wrapping to 32 bits. Both take the room's origin
// last.
std::int32_t tileCorner(std::int64_t index, std::int32_t origin);

// A 32-bit sum that wraps, as the game's does.
inline std::int32_t wrapped(std::int32_t base, std::int32_t offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                   static_cast<std::uint32_t>(offset));
}

// The world tile index (from 0 at world 0) that holds `position`.
std::int64_t worldTile(std::int32_t position);

}  // namespace startset
