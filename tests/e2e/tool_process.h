// Runs the built tool as a separate process, the way users run it, and
// captures what it leaves behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace startset::testing {

struct ToolRun {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
  int status = -1;  // exit status, or -1 when a signal ended the process
  int signal = 0;   // the signal that ended it, if any
};

enum class Output { kFile, kDevFull, kClosed };

struct RunOptions {
  std::string folder;                          // working folder; empty to inherit
  std::optional<unsigned long> fileSizeLimit;  // RLIMIT_FSIZE in bytes
  std::optional<unsigned long> memoryLimit;    // RLIMIT_AS in bytes
  bool unprivileged = false;                   // run as "nobody" when started as root
  Output output = Output::kFile;
  std::vector<std::string> environment;        // "NAME=value", over any inherited NAME
};

// Runs the tool with `arguments`. The command is $STARTSET_RUNNER (words that
// come first, such as an emulator) followed by $STARTSET_BINARY, or the
// binary built with these tests.
ToolRun runTool(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Runs $STARTSET_RUNNER's words followed by `command`: another program of the
// tool's build, started the way the tool is.
ToolRun runWithRunner(const std::vector<std::string>& command, const RunOptions& options = {});

// The tool's executable: $STARTSET_BINARY, or the one built with these tests.
std::string toolBinary();

// True when the tool runs through a command prefix, where process limits and
// user changes do not reach it as they would reach a native process.
bool runsThroughPrefix();

// The module name that run-ending reports show.
std::string moduleName();

}  // namespace startset::testing
