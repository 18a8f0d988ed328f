#include "level/plain_corners.h"

#include <algorithm>
#include <limits>

#include "level/sectors.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {
namespace {

// How near a static's box must come to a corner to be met by a start there:
// the 600 units of the farthest probe, with room to spare.
constexpr std::int64_t kReach = kTileSize;
// Corners this near the 32-bit edge of the world may see their probes wrap.
constexpr std::int64_t kEdge = 4 * kTileSize;

bool farFromTheEdge(std::int64_t v) {
  return v > std::numeric_limits<std::int32_t>::min() + kEdge &&
         v < std::numeric_limits<std::int32_t>::max() - kEdge;
}

// A sector that cannot be one of a plain corner's four: a wall's bytes, which
// no plain sector has; any other holds its floor and ceiling bytes.
constexpr std::uint16_t kNotPlain = 0x8181;

}  // namespace

PlainCorners::PlainCorners(const RoomWalk& walk, const StaticMeshTable& meshes)
    : walk_(&walk), meshes_(&meshes) {}

const std::vector<std::uint16_t>& PlainCorners::plainSectors(int room) const {
  if (plainSectors_.empty()) plainSectors_.resize(std::extent_v<decltype(Level::rooms)>);
  std::optional<std::vector<std::uint16_t>>& plain = plainSectors_[static_cast<std::size_t>(room)];
  if (plain) return *plain;
  const Room& r = *roomAt(walk_->floors().level(), room);
  plain.emplace(static_cast<std::size_t>(std::max<std::int64_t>(sectorCount(r), 0)), kNotPlain);
  // A room with an alternate may be flipped: its tiles are never alike; nor
  // are those of a room near the 32-bit edge, where probes may wrap.
  if (alternateIndex(r) || !farFromTheEdge(r.info.x) || !farFromTheEdge(r.info.z) ||
      !farFromTheEdge(std::int64_t{r.info.x} + std::int64_t{r.xSectors} * kTileSize) ||
      !farFromTheEdge(std::int64_t{r.info.z} + std::int64_t{r.zSectors} * kTileSize))
    return *plain;
  for (std::int64_t xi = 0; xi < r.xSectors; ++xi) {
    for (std::int64_t zi = 0; zi < r.zSectors; ++zi) {
      const auto sector = sectorAt(r, zi, xi);
      if (sector && sector->floorDataIndex == 0 && sector->roomBelow == kNoRoom &&
          sector->roomAbove == kNoRoom && sector->floor != kNoHeight &&
          !walk_->changedAt(room, zi, xi))
        (*plain)[static_cast<std::size_t>(zi + xi * r.zSectors)] =
            static_cast<std::uint16_t>(static_cast<std::uint8_t>(sector->floor) << 8 |
                                       static_cast<std::uint8_t>(sector->ceiling));
    }
  }
  const auto mark = [&](std::int64_t zLo, std::int64_t zHi, std::int64_t xLo, std::int64_t xHi) {
    const std::int64_t rows = r.zSectors, cols = r.xSectors;
    const auto tileOf = [](std::int64_t offset) { return offset >= 0 ? offset / kTileSize : -1; };
    // Outside the room, on the row or column inside it: a start on the
    // first row or column probes there.
    zLo = std::clamp<std::int64_t>(tileOf(zLo - r.info.z), 0, rows - 1);
    xLo = std::clamp<std::int64_t>(tileOf(xLo - r.info.x), 0, cols - 1);
    zHi = std::clamp<std::int64_t>(tileOf(zHi - r.info.z), 0, rows - 1);
    xHi = std::clamp<std::int64_t>(tileOf(xHi - r.info.x), 0, cols - 1);
    for (std::int64_t xi = xLo; xi <= xHi; ++xi)
      for (std::int64_t zi = zLo; zi <= zHi; ++zi)
        if (const std::int64_t at = zi + xi * rows; at < sectorCount(r))
          (*plain)[static_cast<std::size_t>(at)] = kNotPlain;
  };
  for (const PlacedStatic& found : meshes_->placed(r)) {
    if (!found.canBlock()) continue;
    const WorldBox box = placedBox(found.placed, found.mesh->collision);
    mark(std::int64_t{box.minZ} - kReach, std::int64_t{box.maxZ} + kReach,
         std::int64_t{box.minX} - kReach, std::int64_t{box.maxX} + kReach);
    mark(found.placed.z, found.placed.z, found.placed.x, found.placed.x);
  }
  return *plain;
}

std::optional<PlainCorner> PlainCorners::at(int room, std::int64_t zi, std::int64_t xi,
                                            const Sector& own) const {
  // Her own tile first: most that are not plain show it there, and a room
  // none of whose tiles is asked past here never has its table made.
  if (own.floorDataIndex != 0 || own.roomBelow != kNoRoom || own.roomAbove != kNoRoom ||
      own.floor == kNoHeight)
    return std::nullopt;
  const Room* r = roomAt(walk_->floors().level(), room);
  if (r == nullptr || zi < 0 || xi < 0 || zi >= r->zSectors || xi >= r->xSectors)
    return std::nullopt;
  const std::int64_t rows = r->zSectors, cols = r->xSectors;
  // The tiles the game reads for the four (Room_GetSector): on the first
  // and last rows the column is kept within 1..cols-2, so there the last
  // column is read as the one before, and a first row's corner needs both
  // its columns inside that range; on the first column the rows around it
  // must not be the first or last.
  Outside outside = Outside::kNone;
  if (zi == rows - 1 && xi == cols - 1) return std::nullopt;
  if (zi == 0) {
    if (xi < 2 || xi > cols - 2) return std::nullopt;
    outside = Outside::kRowBefore;
  } else if (xi == 0) {
    if (zi < 2 || zi > rows - 2) return std::nullopt;
    outside = Outside::kColumnBefore;
  }
  const std::vector<std::uint16_t>& plain = plainSectors(room);
  const auto at = static_cast<std::size_t>(zi + xi * rows);
  const auto row = static_cast<std::size_t>(rows);
  const std::uint16_t shared = plain[at];
  if (shared == kNotPlain) return std::nullopt;
  const bool alike =
      outside == Outside::kRowBefore ? plain[at - row] == shared
      : outside == Outside::kColumnBefore
          ? plain[at - 1] == shared
          : plain[at - 1] == shared && plain[at - row] == shared && plain[at - row - 1] == shared;
  if (!alike) return std::nullopt;
  return PlainCorner{static_cast<std::int8_t>(shared >> 8), static_cast<std::int8_t>(shared & 0xFF),
                     outside};
}

}  // namespace startset
