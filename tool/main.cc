// The entry: prepares the process, takes the arguments and runs the tool, with
// the last-resort report around the whole run.
#include <new>

#include "platform/compiler.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "tool/command_line.h"
#include "tool/console.h"
#include "tool/report.h"
#include "tool/run.h"

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
  if (auto line = startset::rawCommandLine()) return startset::splitCommandLine(*line);
  return startset::dropEmptyArguments(argc - 1, argv + 1);
}

}  // namespace

int main(int argc, char** argv) {
  startset::prepareProcess();
  startset::Console console;
  try {
    const int status = startset::runTool(arguments(argc, argv), console,
                                         startset::systemFileSystem());
    console.finish();
    return status;
  } catch (const startset::Failure& failure) {
    startset::reportFailure(failure, console);
  } catch (const std::bad_alloc&) {
    startset::reportFailure(startset::EOutOfMemory(startset::imageBase()), console);
  }
}
