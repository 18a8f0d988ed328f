// The survey as text for a terminal: printable ASCII only, lines that fit 80
// columns (but for long lists of rooms a doorway leads to), no line ends; the
// caller ends each line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"
#include "rooms/room_survey.h"

namespace startset {

// The first line says where Lara starts; a table of the rooms follows.
std::vector<std::string> levelText(const LevelSurvey& level);

// The room's floor as a grid, north (+z) up, in bands of at most ten columns,
// with row and column numbers on every edge, then a legend.
std::vector<std::string> roomText(const RoomSurvey& room);

// The dry run of `startset LEVEL ROOM ROW COL`; `level` names the file in the
// commands it suggests.
std::vector<std::string> checkText(const TileCheck& check, const std::string& level);

// Which rooms hold world position x, z, with the startset command for each.
std::vector<std::string> positionText(const std::vector<PositionHit>& hits, std::int32_t x,
                                      std::int32_t z, const std::string& level);

// One tile in words, such as "floor at y -1024, ceiling at y -3072, gentle slope x 1, z 0".
std::string describeTile(const TileSurvey& tile);

// A startset command line for `place` that is safe to paste into `shell`:
// the level name quoted when it needs it. Where the name cannot be written
// safely, LEVEL stands in its place, followed by why.
std::string startsetCommand(const std::string& level, const TileRef& place, Shell shell);

// The same for the shell of this system.
std::string startsetCommand(const std::string& level, const TileRef& place);

// "trigger", "pad", ... "dummy", or "type N" for a type the game does not have.
std::string triggerKindName(int type);

// A reason of `tile` in words, such as "gentle slope (x 1, z 0 clicks)".
std::string reasonText(const Reason& reason, const TileSurvey& tile);

// Every reason of `tile` in words, in order.
std::vector<std::string> reasonTexts(const TileSurvey& tile);

}  // namespace startset
