// Pictures of a survey as standalone SVG documents (UTF-8, LF line ends).
#pragma once

#include <string>

#include "rooms/room_survey.h"

namespace startset {

// One room's grid: tile kinds in the colours viewers use, row and column
// numbers, Lara's corner as a dot, a <title> on every tile.
std::string renderRoomSvg(const RoomSurvey& room);

// The level's plan seen from above: every room at its world position.
std::string renderLevelSvg(const LevelSurvey& level);

}  // namespace startset
