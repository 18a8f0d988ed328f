// Whether a room has a way out, and which room a room is the alternate of.
#pragma once

#include <optional>

#include "level/level.h"
#include "level/room_walk.h"

namespace startset {

// A room has a way out when one of its sectors has a doorway as the game reads
// it that takes her into another room (a doorway into itself, or one met at
// that place by doorways leading back, is none), or a room below or above
// that the level has, not itself; a room without one still
// has a way out when its alternate has one, since the flip brings it in. An
// automatic placer refuses every tile of a closed room (TR-Rando,
// TRRandomizerCore/Utilities/Locations/AbstractLocationGenerator.cs,
// RoomHasCollisionalPortal). `walk` reads the level's own sectors: a door
// the set-up shuts opens in play.
bool roomHasWayOut(const RoomWalk& walk, int room);

// The room (from 0) whose alternate room `room` is: the lowest such index,
// room 0 included; none when no room names it.
std::optional<int> baseRoomOf(const Level& level, int room);

}  // namespace startset
