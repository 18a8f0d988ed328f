// One run of the tool, from the banner to the last line.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tool/console.h"

namespace startset {

enum ExitStatus : int {
  kDone = 0,
  kRefused = 1,  // not found, refused, and every run-ending report
  kUsage = 2,
};

// Runs the tool on its arguments (the program name excluded) and returns the
// exit status. Unforeseen failures are raised to the caller.
int runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace startset
