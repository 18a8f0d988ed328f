#include "tool/entry.h"

#include <new>

#include "platform/failure.h"
#include "platform/process.h"
#include "tool/console.h"
#include "tool/report.h"
#include "tool/run.h"

namespace startset {

int runReported(const std::vector<std::string>& arguments, FileSystem& files, RunFunction run) {
  Console console;
  try {
    const int status = run(arguments, console, files);
    // Lines that cannot reach the user end the run like any console failure.
    console.flush();
    return status;
  } catch (const Failure& failure) {
    reportFailure(failure, console);
  } catch (const std::bad_alloc&) {
    reportFailure(EOutOfMemory(imageBase()), console);
  }
}

}  // namespace startset
