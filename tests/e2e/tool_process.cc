/*
 * Starts a program in a child process under chosen conditions (streams, folder, environment,
 * limits, user, signals) and gathers its output and how it ended. The constructor checks the
 * command, prepares everything it can, then forks; the child applies the options in a fixed order
 * and executes the program, while the parent keeps the reading ends of its output. Output read
 * early is kept in earlyOut_, and wait() puts it before whatever it still reads. The run functions
 * at the end do all of this in one call and may repeat a silent failure when a runner prefix is
 * set.
 */
#include "tests/e2e/tool_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tests/e2e/output_guard.h"
#include "tests/e2e/read_only_mount.h"

namespace startset::testing {
namespace {

// Splits on whitespace alone, so quotes have no effect: a value of "emu -L /opt" gives three
// words. No words come back when the variable is unset.
std::vector<std::string> runnerWords() {
  std::vector<std::string> words;
  if (const char* runner = std::getenv("STARTSET_RUNNER")) {
    std::istringstream split(runner);
    for (std::string word; split >> word;) words.push_back(word);
  }
  return words;
}

// The name of an environment entry "NAME=value".
std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// For the forked child only. It uses write and _exit because exit would flush stdio buffers copied
// from the test and run the test's exit handlers. Once descriptor 2 is redirected, the line
// arrives in the run's err, with status 126.
[[noreturn]] void childFails(const char* what) {
  const std::string line = std::string("test harness: ") + what + " failed\n";
  if (write(2, line.data(), line.size()) < 0) _exit(126);
  _exit(126);
}

// Sets the soft and the hard limit alike, so an unprivileged program cannot raise it again.
void limit(int resource, unsigned long bytes) {
  const struct rlimit value = {bytes, bytes};
  if (setrlimit(resource, &value) != 0) childFails("setrlimit");
}

// Enters `folder` one name at a time, so that a folder deeper than a path
// may name (PATH_MAX) can be a run's working folder.
bool enterFolder(const std::string& folder) {
  // `folder` must not be empty, as front() needs a character. For "/a//b" the steps are chdir to
  // "/", "a" and "b"; the empty names between slashes are skipped.
  if (folder.front() == '/' && chdir("/") != 0) return false;
  std::size_t start = 0;
  while (start < folder.size()) {
    const std::size_t end = std::min(folder.find('/', start), folder.size());
    if (end > start && chdir(folder.substr(start, end - start).c_str()) != 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool runsThroughPrefix() {
  const char* runner = std::getenv("STARTSET_RUNNER");
  return runner != nullptr && *runner != '\0';
}

// A variable that is set but empty counts as unset, here and in the two functions below.
std::string moduleName() {
  const char* module = std::getenv("STARTSET_MODULE");
  return module && *module ? module : "startset";
}

std::string roomsBinary() {
  const char* binary = std::getenv("STARTSET_ROOMS_BINARY");
  return binary && *binary ? binary : STARTSET_ROOMS_BINARY_PATH;
}

std::string toolBinary() {
  const char* binary = std::getenv("STARTSET_BINARY");
  return binary && *binary ? binary : STARTSET_BINARY_PATH;
}

namespace {

// The tool and its arguments.
Command toolCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {toolBinary()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return Command{words};
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& arguments, const RunOptions& options)
    : ToolProcess(toolCommand(arguments), options) {}

ToolProcess::ToolProcess(const Command& command, const RunOptions& options) {
  const std::string input = options.input.empty() ? "/dev/null" : options.input;
  refuseOutputsOutsideScratch(command.words, options.folder, input);
  std::vector<std::string> words = runnerWords();
  words.insert(words.end(), command.words.begin(), command.words.end());
  std::vector<char*> argv;
  // These pointers refer into `words`, which must stay unchanged until the child has executed the
  // program.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Prepared before the fork: the child only hands it on. A setting replaces
  // an inherited entry of the same name, which would otherwise come first.
  std::vector<std::string> settings = options.environment;
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const auto replaces = [entry](const std::string& setting) {
      return nameOf(setting) == nameOf(*entry);
    };
    if (std::none_of(settings.begin(), settings.end(), replaces)) environment.push_back(*entry);
  }
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);

  // Stays null unless the test runs as root, in which case alone the user is changed; otherwise
  // the run keeps the test's user.
  const struct passwd* nobody =
      options.unprivileged && geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (options.unprivileged && geteuid() == 0 && nobody == nullptr)
    throw std::runtime_error("no user 'nobody' to run as");

  // Pipes, not files, carry the output: a file-size limit must not reach them.
  int out[2], err[2], broken[2];
  if (pipe(out) != 0 || pipe(err) != 0 || pipe(broken) != 0) throw std::runtime_error("pipe");
  // A pipe without a reader from the start: closed here, before the child
  // exists, its read end cannot take the child's first lines.
  close(broken[0]);
  broken[0] = -1;
  int terminal = -1, terminalSide = -1;
  if (options.output == Output::kTerminal) {
    struct termios raw {};
    // Raw mode turns off output processing, which could otherwise turn "\n" into "\r\n" in the
    // captured text.
    cfmakeraw(&raw);
    if (openpty(&terminal, &terminalSide, nullptr, &raw, nullptr) != 0)
      throw std::runtime_error("openpty");
  }
  int errorTerminal = -1, errorTerminalSide = -1;
  if (options.errorToTerminal) {
    struct termios raw {};
    cfmakeraw(&raw);
    if (openpty(&errorTerminal, &errorTerminalSide, nullptr, &raw, nullptr) != 0)
      throw std::runtime_error("openpty");
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Opened before the folder and the user change, so a relative input path is resolved from the
    // test's own folder and with the test's rights.
    const int in = open(input.c_str(), O_RDONLY);
    const int full = open("/dev/full", O_WRONLY);
    if (in < 0 || full < 0) childFails("open");
    dup2(in, 0);
    // Only kFile puts the `out` pipe on descriptor 1. With kDevFull, kClosed and kBrokenPipe
    // nobody holds its writing end for long, so the test reads an immediate end and an empty
    // output.
    switch (options.output) {
      case Output::kFile:
        dup2(out[1], 1);
        break;
      case Output::kDevFull:
        dup2(full, 1);
        break;
      case Output::kClosed:
        close(1);
        break;
      case Output::kBrokenPipe:
        dup2(broken[1], 1);
        break;
      case Output::kTerminal:
        dup2(terminalSide, 1);
        break;
    }
    dup2(options.errorToTerminal ? errorTerminalSide : err[1], 2);
    // The copies must go before exec. A reading end left open in the program would keep its own
    // pipe alive after closeOutput(), and its writes would not fail. Descriptors 0 to 2 are spared
    // because they are the program's streams.
    for (const int fd : {in, full, out[0], out[1], err[0], err[1], broken[1], terminal,
                         terminalSide, errorTerminal, errorTerminalSide})
      if (fd > 2) close(fd);
    if (!options.folder.empty() && !enterFolder(options.folder)) childFails("chdir");
    if (!options.readOnlyMount.empty() && !mountReadOnly(options.readOnlyMount))
      childFails("mounting read-only");
    limit(RLIMIT_CORE, 0);  // a signal that dumps core leaves no file behind
    if (options.fileSizeLimit) limit(RLIMIT_FSIZE, *options.fileSizeLimit);
    if (options.memoryLimit) limit(RLIMIT_AS, *options.memoryLimit);
    if (options.fileModeMask) umask(static_cast<mode_t>(*options.fileModeMask));
    // An ignored signal stays ignored across exec.
    for (const int signal : options.ignoredSignals)
      if (std::signal(signal, SIG_IGN) == SIG_ERR) childFails("ignoring a signal");
    if (nobody != nullptr) {
      const std::vector<gid_t> groups(options.groups.begin(), options.groups.end());
      // The order matters: after setuid the process may no longer change its groups. setgroups
      // replaces the whole list, so with no groups asked for, root's supplementary ones are
      // dropped too.
      if (setgroups(groups.size(), groups.data()) != 0 || setgid(nobody->pw_gid) != 0 ||
          setuid(nobody->pw_uid) != 0)
        childFails("dropping privileges");
    }
    if (options.hangLimitSeconds) alarm(*options.hangLimitSeconds);  // kept across exec
    // Requested last, so that the stop a traced process makes at exec is the first thing its
    // tracer has to deal with from a successful setup.
    if (options.traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) childFails("ptrace");
    execvpe(argv[0], argv.data(), environment.data());
    childFails("exec");
  }
  // The parent must give up its writing ends, or reading would never reach the end of the stream.
  close(out[1]);
  close(err[1]);
  close(broken[1]);
  out_ = out[0];
  err_ = err[0];
  if (errorTerminal >= 0) {
    close(errorTerminalSide);
    close(err_);
    err_ = errorTerminal;
  }
  if (terminal >= 0) {
    // The test reads the terminal instead of the pipe.
    close(terminalSide);
    close(out_);
    out_ = terminal;
  }
}

ToolProcess::~ToolProcess() {
  if (!waited_) {
    kill(pid_, SIGKILL);
    // A status noted by ended() means that the tracer's wait has already collected the process, so
    // there is nothing left to reap.
    if (!waitStatus_) waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

// Polls with no timeout, so it takes only what is already waiting and never blocks for more.
std::string ToolProcess::closeOutput() {
  char buffer[4096];
  for (;;) {
    struct pollfd ready = {out_, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0 || (ready.revents & POLLIN) == 0) break;
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got <= 0) break;
    earlyOut_.append(buffer, static_cast<std::size_t>(got));
  }
  close(out_);
  out_ = -1;
  return earlyOut_;
}

// May return more than `bytes`, since it reads up to 4096 at a time. The ten seconds start anew
// with each poll, and the loop stops early when the stream ends. What is read here still appears
// in the result of wait().
std::string ToolProcess::outputSoFar(std::size_t bytes) {
  char buffer[4096];
  while (out_ >= 0 && earlyOut_.size() < bytes) {
    struct pollfd ready = {out_, POLLIN, 0};
    const int got = poll(&ready, 1, 10000);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || (ready.revents & POLLIN) == 0) break;
    const ssize_t size = read(out_, buffer, sizeof buffer);
    if (size <= 0) break;
    earlyOut_.append(buffer, static_cast<std::size_t>(size));
  }
  return earlyOut_;
}

// Must come before wait() or destruction, which would otherwise call waitpid for a process that is
// already collected.
void ToolProcess::ended(int waitStatus) { waitStatus_ = waitStatus; }

ToolRun ToolProcess::wait() {
  ToolRun run;
  run.out = earlyOut_;
  struct pollfd streams[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  std::string* captured[2] = {&run.out, &run.err};
  // Both streams are drained together, before waitpid: a program blocked on a full pipe would
  // never end. poll skips negative descriptors, so an output closed earlier is simply not counted.
  for (int open = (out_ >= 0) + (err_ >= 0); open > 0;) {
    if (poll(streams, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll");
    }
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
      // A pipe ends with a read of 0, a pseudo-terminal with an error once its last writer has
      // closed it; both finish the stream. Only an interrupted read is tried again.
      if (got > 0) {
        captured[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(streams[i].fd);
        streams[i].fd = -1;
        --open;
      }
    }
  }
  // The loop has closed both descriptors, so the destructor must not close them again.
  out_ = err_ = -1;

  int wait = 0;
  if (waitStatus_) {
    wait = *waitStatus_;
  } else {
    while (waitpid(pid_, &wait, 0) < 0) {
      if (errno != EINTR) throw std::runtime_error("waitpid");
    }
  }
  waited_ = true;
  // Only one of the two applies: exit code 3 gives status 3 and signal 0, while SIGKILL leaves
  // status at -1 and sets signal to 9.
  if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
  if (WIFSIGNALED(wait)) run.signal = WTERMSIG(wait);
  return run;
}

namespace {

// Under an emulator a process now and then ends before the program in it has
// written a byte, with status 1 and nothing on either stream. The programs
// always write a line first when their output is the test's pipe
// (Output::kFile), so such a run never started: it is run once more, and said
// so, not taken as the program's result.
ToolRun runOnce(const Command& command, const RunOptions& options) {
  ToolRun result = ToolProcess(command, options).wait();
  // Any nonzero exit status qualifies, but a death by signal does not. The second result stands
  // whatever it is, so there are at most two runs.
  if (runsThroughPrefix() && options.output == Output::kFile && result.out.empty() &&
      result.err.empty() && result.signal == 0 && result.status != 0) {
    std::printf("[          ] a run under the runner ended silently with status %d; run again\n",
                result.status);
    result = ToolProcess(command, options).wait();
  }
  return result;
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& arguments, const RunOptions& options) {
  return runOnce(toolCommand(arguments), options);
}

ToolRun runWithRunner(const std::vector<std::string>& command, const RunOptions& options) {
  return runOnce(Command{command}, options);
}

}  // namespace startset::testing
