// The short texts drawn on a tile, the same in the room picture and on the
// page: what its colour refines (a trigger's kind, a doorway's or opening's
// room, "?" for damage) and the floor's height in clicks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rooms/room_survey.h"

namespace startset {

// "END", "CUR" or the trigger's kind in three letters; the room a doorway
// leads to or an opening drops into, from 1; "?" for a damaged tile or a
// doorway to nowhere; else empty.
std::string tileLabel(const TileSurvey& tile);

// The floor's height in clicks (up is negative), when the tile has a floor
// that can be read: none for a wall, outside or damage.
std::optional<std::int64_t> floorClicks(const TileSurvey& tile);

}  // namespace startset
