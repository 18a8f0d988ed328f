/*
 * Chooses a tile's label from the paint that paintOf gives it, so text and colour agree; the click
 * height reads the survey directly instead.
 */
#include "rooms/tile_label.h"

#include "level/units.h"
#include "rooms/paint.h"
#include "rooms/words.h"

namespace startset {

std::string tileLabel(const TileSurvey& tile) {
  switch (paintOf(tile)) {
    case Paint::kDamaged:
      return "?";
    case Paint::kDoor:
      return tile.doorTo ? std::to_string(*tile.doorTo + 1) : "?";
    case Paint::kPit:
      return tile.roomBelow ? std::to_string(*tile.roomBelow + 1) : "";
    case Paint::kTrigger:
      // Ending the level outranks a current, and either one hides the trigger's kind.
      if (tile.trigger->endsLevel) return "END";
      if (tile.trigger->current) return "CUR";
      return triggerKindTag(tile.trigger->type);
    default:
      return "";
  }
}

std::optional<std::int64_t> floorClicks(const TileSurvey& tile) {
  if (!tile.floor || !tile.damage.empty() || tile.kind == TileKind::kWall) return std::nullopt;
  // A floor at y -1024 gives -4.
  return *tile.floor / kClick;
}

}  // namespace startset
