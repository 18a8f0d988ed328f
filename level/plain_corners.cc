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

}  // namespace

PlainCorners::PlainCorners(const RoomWalk& walk, const StaticMeshTable& meshes)
    : walk_(&walk), meshes_(&meshes) {}

const std::vector<bool>& PlainCorners::nearStatics(int room) const {
  if (nearStatics_.empty()) nearStatics_.resize(std::extent_v<decltype(Level::rooms)>);
  std::optional<std::vector<bool>>& near = nearStatics_[static_cast<std::size_t>(room)];
  if (near) return *near;
  const Room& r = *roomAt(walk_->floors().level(), room);
  near.emplace(static_cast<std::size_t>(std::max<std::int64_t>(sectorCount(r), 0)), false);
  const auto mark = [&](std::int64_t zLo, std::int64_t zHi, std::int64_t xLo, std::int64_t xHi) {
    const std::int64_t rows = r.zSectors, cols = r.xSectors;
    const auto tileOf = [](std::int64_t offset) { return offset >= 0 ? offset / kTileSize : -1; };
    zLo = std::max<std::int64_t>(tileOf(zLo - r.info.z), 0);
    xLo = std::max<std::int64_t>(tileOf(xLo - r.info.x), 0);
    zHi = std::min(tileOf(zHi - r.info.z), rows - 1);
    xHi = std::min(tileOf(xHi - r.info.x), cols - 1);
    for (std::int64_t xi = xLo; xi <= xHi; ++xi)
      for (std::int64_t zi = zLo; zi <= zHi; ++zi)
        if (const std::int64_t at = zi + xi * rows; at < sectorCount(r))
          (*near)[static_cast<std::size_t>(at)] = true;
  };
  for (const PlacedStatic& found : meshes_->placed(r)) {
    // A static without collision never blocks nor counts as near; one whose
    // mesh the table lacks neither.
    if (!found.mesh || !found.mesh->collidable()) continue;
    const WorldBox box = placedBox(found.placed, found.mesh->collision);
    mark(std::int64_t{box.minZ} - kReach, std::int64_t{box.maxZ} + kReach,
         std::int64_t{box.minX} - kReach, std::int64_t{box.maxX} + kReach);
    mark(found.placed.z, found.placed.z, found.placed.x, found.placed.x);
  }
  return *near;
}

std::optional<PlainCorner> PlainCorners::at(int room, std::int64_t zi, std::int64_t xi) const {
  const Room* r = roomAt(walk_->floors().level(), room);
  // On the last row the game reads the last column as the one before
  // (Room_GetSector): her sector there is not her tile.
  if (r == nullptr || alternateIndex(*r) || zi < 1 || xi < 1 || zi >= r->zSectors ||
      xi >= r->xSectors || (zi == r->zSectors - 1 && xi == r->xSectors - 1))
    return std::nullopt;
  if (!farFromTheEdge(tileCorner(xi, r->info.x)) || !farFromTheEdge(tileCorner(zi, r->info.z)))
    return std::nullopt;
  const std::vector<bool>& near = nearStatics(room);
  std::optional<PlainCorner> shared;
  for (std::int64_t z = zi - 1; z <= zi; ++z) {
    for (std::int64_t x = xi - 1; x <= xi; ++x) {
      const auto sector = sectorAt(*r, z, x);
      if (!sector || sector->floorDataIndex != 0 || sector->roomBelow != kNoRoom ||
          sector->roomAbove != kNoRoom || sector->floor == kNoHeight ||
          walk_->changedAt(room, z, x) || near[static_cast<std::size_t>(z + x * r->zSectors)])
        return std::nullopt;
      const PlainCorner here{sector->floor, sector->ceiling};
      if (shared && !(*shared == here)) return std::nullopt;
      shared = here;
    }
  }
  return shared;
}

}  // namespace startset
