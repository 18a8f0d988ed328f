// One run of startset-rooms: reads a level, never writes it, and prints its
// rooms, one room's floor, the check of one tile, or the rooms at a position.
#pragma once

#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/exit_status.h"
#include "platform/file_system.h"

namespace startset {

// Runs startset-rooms on its arguments (the program name excluded) and returns
// the exit status: kBadTile when the tile it checked is bad. Unforeseen
// failures are raised to the caller.
ExitStatus runRooms(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace startset
