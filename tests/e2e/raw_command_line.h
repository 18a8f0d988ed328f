// Runs the Windows build of the tool with an exact command line: the one
// string that GetCommandLineW returns to it. Started with separate words, Wine
// would build that string itself, so the harness starts the Windows helper
// launch_raw ($STARTSET_LAUNCHER) under $STARTSET_RUNNER instead, and the
// helper starts the tool with CreateProcessW.
#pragma once

#include <optional>
#include <string>

#include "tests/e2e/tool_process.h"

namespace startset::testing {

struct RawRunOptions {
  std::string folder;         // the tool's working folder, for names without one
  std::string heldFile;       // a file that another process holds open during the run
  std::string heldSharing;    // what that process shares: "-", or letters of "rwd"
  std::string readOnlyFile;   // a file given the read-only attribute before the run
  bool unprivileged = false;  // run as a user whom a read-only attribute stops
};

// Why exact command lines cannot be run here; nothing when they can.
std::optional<std::string> whyNoRawCommandLines();

// Why an unprivileged run cannot be made here; nothing when it can. Wine run
// by root writes read-only files regardless, so a root harness runs Wine as
// "nobody", with the prefix $STARTSET_UNPRIVILEGED_WINEPREFIX owned by it.
std::optional<std::string> whyNoUnprivilegedRuns();

// Makes `path` belong to the user of unprivileged runs, so that they may
// change its attributes.
void giveToUnprivilegedUser(const std::string& path);

// The Windows name of a POSIX path, through Wine's drive Z:, which stands for
// the root.
std::string windowsPath(const std::string& path);

// Runs the tool with `line` as its whole command line, program name included.
ToolRun runRawCommandLine(const std::string& line, const RawRunOptions& options = {});

}  // namespace startset::testing
