// Runs part of the tool in a child process of the test, so that a run-ending
// report, which ends its process, can be watched from outside like a real run.
#pragma once

#include <functional>
#include <string>

namespace startset::testing {

struct ForkedRun {
  std::string out;  // what the child wrote to standard output
  int status = -1;  // its exit status, or -1 when a signal ended it
  int signal = 0;
};

// Runs `body` in a child process with standard output sent to a pipe; the
// child ends with the status that `body` returns, unless it ends itself first.
ForkedRun runForked(const std::function<int()>& body);

}  // namespace startset::testing
