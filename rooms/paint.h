// The colours of the pictures and the page, in one table: what a tile is
// painted in for its kind, and the marks drawn over it. The SVG draws with
// it and the page receives it as data, so both show a tile alike.
#pragma once

#include <span>

#include "rooms/room_survey.h"

namespace startset {

// A tile's paint: its kind, or for a floor what matters more than that it is
// floor. The order is the page's: it receives a paint as its place here.
enum class Paint {
  kWall,
  kFloor,
  kDoor,
  kPit,
  kOutside,
  kKill,
  kTrigger,
  kDamaged,
  kStuck,  // a floor where the first frames leave her stuck: as plain as a wall
  kVoid,   // a floor the game reads as no floor
};

struct PaintRow {
  Paint paint;
  const char* colour;
  const char* name;    // short, after the tile's kind: "kill"
  const char* legend;  // in a picture's legend: "trigger (kind)"
  bool dark;           // labels and marks over it are drawn in white
  bool refinesKind;    // says more than the tile's kind: shown beside it
};

// Every paint, in Paint's order.
std::span<const PaintRow> paintRows();
const PaintRow& paintRow(Paint paint);

// Damaged data first, then the kind; a floor where she is stuck or finds no
// floor is painted for that, then one with a kill or a trigger on it.
Paint paintOf(const TileSurvey& tile);

// The colour of what is drawn over a tile of this paint: its labels, its
// height, the bad cross and the square of an opening above.
inline const char* inkOn(const PaintRow& row) { return row.dark ? "#ffffff" : "#000000"; }

// The colours of the marks drawn over tiles and rooms.
struct MarkColours {
  const char* lara;     // her dot, and the outline of her room
  const char* above;    // the small square of an opening above
  const char* caution;  // a caution tile's corner
  const char* closed;   // the outline of a room with no way out
  const char* dryRoom;  // rooms on the plan
  const char* waterRoom;
};
inline constexpr MarkColours kMarks{"#ff6000", "#000000", "#00c8ff",
                                    "#c00000", "#b4d2b4", "#3c78dc"};

}  // namespace startset
