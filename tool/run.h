// One run of the tool, from the banner to the last line.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tool/console.h"
#include "tool/exit_status.h"

namespace startset {

// Runs the tool on its arguments (the program name excluded) and returns the
// exit status. Unforeseen failures are raised to the caller.
ExitStatus runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace startset
