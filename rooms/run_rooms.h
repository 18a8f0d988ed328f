// One run of startset-rooms: reads a level, never writes it, and prints its
// rooms, one room's floor, the check of one tile, or the rooms at a position.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tool/console.h"

namespace startset {

// Exit statuses beside startset's own (0 done, 1 refused, 2 usage).
constexpr int kBadTile = 3;  // the check found the tile bad

// Runs startset-rooms on its arguments (the program name excluded) and returns
// the exit status. Unforeseen failures are raised to the caller.
int runRooms(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace startset
