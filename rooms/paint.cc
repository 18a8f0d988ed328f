/*
 * Holds the table of tile colours and picks the row for a surveyed tile. paintOf reduces damage,
 * kind and reasons to one Paint, and paintRow uses that value directly as an index, which works
 * only while the rows follow the enum's order; a compile-time check enforces this.
 */
#include "rooms/paint.h"

#include <cstddef>
#include <iterator>

namespace startset {
namespace {

// The colours level builders know from viewers.
constexpr PaintRow kPaints[] = {
    {Paint::kWall, "#585858", "wall", "wall", true, false},
    {Paint::kFloor, "#008080", "floor", "floor", false, false},
    {Paint::kDoor, "#000000", "doorway", "doorway (room)", true, false},
    {Paint::kPit, "#8b0000", "opening below", "opening below", true, false},
    {Paint::kOutside, "#ffffff", "outside", "outside", false, false},
    {Paint::kKill, "#e00000", "kill", "kill", false, true},
    {Paint::kTrigger, "#e070b8", "trigger", "trigger (kind)", false, true},
    {Paint::kDamaged, "#ffd700", "damaged", "? damaged", false, true},
    {Paint::kStuck, "#303030", "stuck", "stuck (no room)", true, true},
    {Paint::kVoid, "#5a3c78", "void", "void (no floor)", true, true},
};

constexpr bool inPaintOrder() {
  for (std::size_t i = 0; i < std::size(kPaints); ++i)
    if (static_cast<std::size_t>(kPaints[i].paint) != i) return false;
  // The loop alone would pass a table that lacks its last rows, so the size must also be kVoid +
  // 1, that is ten. This relies on kVoid being the last paint.
  return std::size(kPaints) == static_cast<std::size_t>(Paint::kVoid) + 1;
}
static_assert(inPaintOrder(), "the paints' rows follow Paint's order");

}  // namespace

std::span<const PaintRow> paintRows() { return kPaints; }

const PaintRow& paintRow(Paint paint) { return kPaints[static_cast<std::size_t>(paint)]; }

Paint paintOf(const TileSurvey& tile) {
  if (!tile.damage.empty()) return Paint::kDamaged;
  switch (tile.kind) {
    case TileKind::kWall:
      return Paint::kWall;
    case TileKind::kDoor:
      return Paint::kDoor;
    case TileKind::kPit:
      return Paint::kPit;
    case TileKind::kOutside:
      return Paint::kOutside;
    case TileKind::kFloor:
      break;
  }
  // Only undamaged floors get here, and the first match wins: a floor with both a low ceiling and
  // a kill is painted kStuck.
  if (tile.has(ReasonCode::kLowCeiling)) return Paint::kStuck;
  if (tile.has(ReasonCode::kVoid)) return Paint::kVoid;
  if (tile.kill) return Paint::kKill;
  if (tile.trigger) return Paint::kTrigger;
  return Paint::kFloor;
}

}  // namespace startset
