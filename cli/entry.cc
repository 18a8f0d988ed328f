/*
 * Takes the process's arguments as words, hands them to the given run and turns its status, or the
 * failure it throws, into the exit status, with setup in runProgram and the handlers in
 * runReported.
 */
#include "cli/entry.h"

#include <new>

#include "cli/command_line.h"
#include "cli/report.h"
#include "cli/shell_quote.h"
#include "platform/failure.h"
#include "platform/process.h"

namespace startset {

ExitStatus runReported(const std::vector<std::string>& arguments, Console& console,
                       FileSystem& files, RunFunction run) {
  try {
    const ExitStatus status = run(arguments, console, files);
    // Lines that cannot reach the user end the run like any console failure.
    console.sendHeldLines();
    return status;
  } catch (const Failure& failure) {
    return reportFailure(failure, console);
  } catch (const std::bad_alloc&) {
    // bad_alloc is no Failure, so it is wrapped in one to get the same report.
    return reportFailure(EOutOfMemory(imageBase()), console);
  }
}

int runProgram(int argc, char** argv, RunFunction run, EmptyArguments empty) {
  prepareProcess();
  const std::optional<std::string> line = rawCommandLine();
  std::vector<std::string> arguments;
  if (line)
    arguments = splitCommandLine(*line, empty);
  else if (empty == EmptyArguments::kKeep)
    arguments.assign(argv + 1, argv + argc);
  else
    arguments = dropEmptyArguments(argc - 1, argv + 1);
  // Set before the run, since shownName reads this setting each time a message names a file.
  showNamesFor(standardOutputKind());
  StandardOutputConsole console;
  return static_cast<int>(runReported(arguments, console, systemFileSystem(), run));
}

}  // namespace startset
