// A whole run as the program's entry makes it: the tool with the last-resort
// report around it.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tool/console.h"
#include "tool/run.h"

namespace startset {

// Runs the tool on `arguments` (the program name excluded) and returns the
// exit status of a run that ends by itself. A run-ending report ends the
// process with status 1 and does not return.
using RunFunction = int (*)(const std::vector<std::string>& arguments, Console& console,
                           FileSystem& files);
int runReported(const std::vector<std::string>& arguments, FileSystem& files,
                RunFunction run = runTool);

}  // namespace startset
