// Pictures of a survey as standalone SVG documents (UTF-8, LF line ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rooms/room_survey.h"

namespace startset {

// Whatever the level says, no picture is wider or higher than this many
// pixels, nor larger than this many bytes.
constexpr std::int64_t kMaxPicturePixels = 4096;
constexpr std::size_t kMaxPictureBytes = 8 << 20;

// One room's grid: tile kinds in the colours viewers use, row and column
// numbers, Lara's corner as a dot, a <title> on every tile.
std::string renderRoomSvg(const RoomSurvey& room);

// The level's plan seen from above: every room at its world position.
std::string renderLevelSvg(const LevelSurvey& level);

}  // namespace startset
