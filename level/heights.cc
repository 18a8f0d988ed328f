#include "level/heights.h"

#include "level/units.h"

namespace startset {
namespace {

// One axis's share of the tilt, with the game's 16-bit truncation of each term
// (TRX, src/tr1/game/room.c, M_GetFloorTiltHeight with NEG_TILT and POS_TILT;
// Room_GetHeight before 3405e8ca does the same inline).
std::int32_t tilt(int slope, std::int32_t position) {
  constexpr std::int32_t kInTile = kTileSize - 1;
  if (slope < 0) return -static_cast<std::int16_t>((slope * (position & kInTile)) >> 2);
  return static_cast<std::int16_t>((slope * (kInTile - (position & kInTile))) >> 2);
}

}  // namespace

std::int32_t floorHeightAt(std::int8_t floor, const std::optional<FloorSlope>& slope,
                           std::int32_t x, std::int32_t z) {
  if (!slope) return floor * kClick;
  return static_cast<std::int16_t>(floor * kClick + floorSlopeDrop(slope, x, z));
}

std::int32_t floorSlopeDrop(const std::optional<FloorSlope>& slope, std::int32_t x,
                            std::int32_t z) {
  if (!slope) return 0;
  return tilt(slope->z, z) + tilt(slope->x, x);
}

}  // namespace startset
