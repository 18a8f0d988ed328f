// The survey as text for a terminal: printable ASCII only, lines that fit 80
// columns (but for long lists of rooms a doorway leads to), no line ends; the
// caller ends each line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rooms/notations.h"
#include "rooms/pack_survey.h"
#include "rooms/room_survey.h"

namespace startset {

// The first line says where Lara starts; a table of the rooms follows.
std::vector<std::string> levelText(const LevelSurvey& level);

// The room's floor as a grid, north (+z) up, in bands of at most ten columns,
// with row and column numbers on every edge, then a legend.
std::vector<std::string> roomText(const RoomSurvey& room);

// The dry run of `startset LEVEL ROOM ROW COL`; `level` names the file in the
// commands it suggests, `notations` the tile she lands on.
std::vector<std::string> checkText(const TileCheck& check, const std::string& level,
                                   const Notations& notations);

// One level of a pack: its name, what was read of it, Lara's start and what
// the game does with it, or why the level cannot be read.
std::vector<std::string> packLevelText(const PackLevel& level);

// The line after the pack's levels.
std::string packSummaryText(const PackSummary& summary);

// Which rooms hold world position x, z, with the startset command for each.
std::vector<std::string> positionText(const std::vector<PositionHit>& hits, std::int32_t x,
                                      std::int32_t z, const std::string& level);

}  // namespace startset
