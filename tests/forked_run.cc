/*
 * Forks a child that writes its standard output into a pipe, reads that pipe to its end, then
 * reaps the child and splits its wait status into exit status or signal.
 */
#include "tests/forked_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace startset::testing {

ForkedRun runForked(const std::function<int()>& body) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  // Whatever the test has buffered would otherwise come out of the child too.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    close(out[0]);
    if (dup2(out[1], STDOUT_FILENO) < 0) _exit(126);
    close(out[1]);
    // _exit flushes no stdio buffers, so the body must flush what it prints.
    _exit(body());
  }
  // With this end still open, the read loop would never see end of file.
  close(out[1]);
  ForkedRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid");
  }
  if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
  if (WIFSIGNALED(wait)) run.signal = WTERMSIG(wait);
  return run;
}

}  // namespace startset::testing
