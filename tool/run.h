// One run of the tool, from the banner to the last line.
#pragma once

#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/exit_status.h"
#include "platform/file_system.h"

namespace startset {

// Runs the tool on its arguments (the program name excluded) and returns the
// exit status. Unforeseen failures are raised to the caller.
ExitStatus runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files);

}  // namespace startset
