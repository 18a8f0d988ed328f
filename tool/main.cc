// The entry: prepares the process, takes the arguments and runs the tool, with
// the last-resort report around the whole run. The only place that ends the
// process.
#include "platform/file_system.h"
#include "platform/process.h"
#include "tool/command_line.h"
#include "tool/console.h"
#include "tool/entry.h"

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
  if (auto line = startset::rawCommandLine()) return startset::splitCommandLine(*line);
  return startset::dropEmptyArguments(argc - 1, argv + 1);
}

}  // namespace

int main(int argc, char** argv) {
  startset::prepareProcess();
  startset::StandardOutputConsole console;
  const startset::ExitStatus status =
      startset::runReported(arguments(argc, argv), console, startset::systemFileSystem());
  return static_cast<int>(status);
}
