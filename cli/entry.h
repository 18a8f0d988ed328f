// A whole run as the program's entry makes it: the tool with the last-resort
// report around it.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "platform/file_system.h"

namespace startset {

// Runs the tool on `arguments` (the program name excluded), writing to
// `console` and working on `files`, and returns the exit status, that of a
// run-ending report included. Only main() ends the process.
// `run` is the program's own run.
using RunFunction = ExitStatus (*)(const std::vector<std::string>& arguments, Console& console,
                                   FileSystem& files);
ExitStatus runReported(const std::vector<std::string>& arguments, Console& console,
                       FileSystem& files, RunFunction run);

// The whole program around `run`: prepares the process, takes the arguments
// (from the system's own command line where it has one), runs on standard
// output and the system's file system, and returns the exit status for main().
int runProgram(int argc, char** argv, RunFunction run,
               EmptyArguments empty = EmptyArguments::kDrop);

}  // namespace startset
