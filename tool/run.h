// One run of the tool, from the banner to the last line.
#pragma once

#include <string>
#include <vector>

#include "level/trunit.h"
#include "platform/file_system.h"
#include "tool/console.h"

namespace startset {

enum ExitStatus : int {
  kDone = 0,
  kRefused = 1,  // not found, refused, and every run-ending report
  kUsage = 2,
};

// The lines startset prints when it refuses a level: the file `name` is
// missing, or loadLevel returned `loaded` (not kLoaded) with `excess`.
std::vector<std::string> notFoundLines(const std::string& name);
std::vector<std::string> loadRefusedLines(std::uint8_t loaded, const CapacityExcess& excess);

// The line for a room number the level does not have.
std::string noSuchRoom(std::int32_t roomNumber, unsigned roomCount);

// Runs the tool on its arguments (the program name excluded) and returns the
// exit status. Unforeseen failures are raised to the caller.
int runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace startset
