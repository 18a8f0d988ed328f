/*
 * Compares one tile of a room with the tile its alternate has at the same world position.
 * flipDifference resolves both rooms, carries the index across through world coordinates, and has
 * sectorKind classify each side. Height and slope count only when the kinds agree; water is
 * compared for the rooms as a whole.
 */
#include "level/flip_differences.h"

#include "level/sectors.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {

SectorKind sectorKind(const FloorDataTable& floors, const Room& room, std::int64_t zi,
                      std::int64_t xi) {
  const auto sector = sectorAt(room, zi, xi);
  if (!sector) return SectorKind::kMissing;
  if (floors.brief(sector->floorDataIndex).doorTo) return SectorKind::kDoorway;
  if (sector->floor == kNoHeight) return SectorKind::kWall;
  if (sector->roomBelow != kNoRoom) return SectorKind::kPit;
  return SectorKind::kFloor;
}

FlipDifference flipDifference(const FloorDataTable& floors, int room, std::int64_t zi,
                              std::int64_t xi) {
  const Level& level = floors.level();
  FlipDifference difference;
  const Room* own = roomAt(level, room);
  if (own == nullptr) return difference;
  const auto alternate = alternateIndex(*own);
  const Room* flipped = alternate ? roomAt(level, *alternate) : nullptr;
  if (flipped == nullptr) return difference;

  // The rooms may start at different world corners: if the alternate starts one tile further west,
  // xi 1 here is fxi 2 there.
  const std::int64_t fzi = tileIndexAt(tileCorner(zi, own->info.z), flipped->info.z);
  const std::int64_t fxi = tileIndexAt(tileCorner(xi, own->info.x), flipped->info.x);
  const SectorKind kind = sectorKind(floors, *own, zi, xi);
  difference.kind = kind != sectorKind(floors, *flipped, fzi, fxi);
  difference.water = isWaterRoom(*own) != isWaterRoom(*flipped);
  // Equal kinds other than kMissing mean both sectors exist, so the dereferences below hold.
  if (!difference.kind && kind != SectorKind::kMissing) {
    const Sector a = *sectorAt(*own, zi, xi);
    const Sector b = *sectorAt(*flipped, fzi, fxi);
    const auto slopeA = floors.brief(a.floorDataIndex).floorSlope;
    const auto slopeB = floors.brief(b.floorDataIndex).floorSlope;
    const auto same = [](const std::optional<FloorSlope>& p, const std::optional<FloorSlope>& q) {
      // Once has_value agrees, an empty p means q is empty too, which counts as equal.
      return p.has_value() == q.has_value() && (!p || (p->x == q->x && p->z == q->z));
    };
    difference.floor = a.floor != b.floor || !same(slopeA, slopeB);
  }
  return difference;
}

}  // namespace startset
