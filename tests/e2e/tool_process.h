// Runs the built tool as a separate process, the way users run it, and
// captures what it leaves behind.
#pragma once

#include <sys/types.h>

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

// Where standard output goes: a pipe read by the test, /dev/full, nowhere (a
// closed descriptor), a pipe that nobody reads from, or a pseudo-terminal read
// by the test (raw: it passes the bytes as they are written).
enum class Output { kFile, kDevFull, kClosed, kBrokenPipe, kTerminal };

struct RunOptions {
  std::string folder;                          // working folder; empty to inherit
  std::optional<unsigned long> fileSizeLimit;  // RLIMIT_FSIZE in bytes
  std::optional<unsigned long> memoryLimit;    // RLIMIT_AS in bytes
  bool unprivileged = false;                   // run as "nobody" when started as root
  std::vector<unsigned> groups;                // and in these groups besides its own
  std::optional<unsigned> fileModeMask;        // the umask; the test's own when not set
  Output output = Output::kFile;
  bool errorToTerminal = false;          // standard error a pseudo-terminal read by the test, raw
  std::vector<std::string> environment;  // "NAME=value", over any inherited NAME
  std::string input;                     // standard input, read only; /dev/null when empty
  std::string readOnlyMount;             // a folder the run sees mounted read-only
  bool traced = false;              // stopped under ptrace at its start, for a SystemCallTracer
  std::vector<int> ignoredSignals;  // ignored from the start, as `nohup` ignores SIGHUP
  // A run still going after this many seconds is ended by SIGALRM, so that a
  // run that hangs fails its test instead of stopping the suite.
  std::optional<unsigned> hangLimitSeconds;
};

// A whole command: a program of the tool's build and its arguments.
struct Command {
  std::vector<std::string> words;
};

// A run in the background. The command is $STARTSET_RUNNER (words that come
// first, such as an emulator) followed by the program and its arguments.
class ToolProcess {
 public:
  // Starts the tool with `arguments`.
  explicit ToolProcess(const std::vector<std::string>& arguments, const RunOptions& options = {});
  // Starts another program of the tool's build, the way the tool is started.
  // A command that names an output outside every scratch folder is refused
  // with std::logic_error before anything starts (tests/e2e/output_guard.h).
  ToolProcess(const Command& command, const RunOptions& options);
  ~ToolProcess();  // kills and reaps a run that nobody waited for
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Closes the test's end of the output pipe, so that the tool's next write
  // to it fails; returns what the tool had written so far.
  std::string closeOutput();

  // Waits until the tool has written `bytes` bytes of output in all, or for
  // at most ten seconds when it does not; returns what it has written so far.
  std::string outputSoFar(std::size_t bytes);

  // Takes note that the process ended, for a tracer whose wait saw it end.
  void ended(int waitStatus);

  // Collects the output until the run ends and returns what it left. A
  // traced run must have been released by its tracer first.
  ToolRun wait();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string earlyOut_;  // output read before closeOutput() or by outputSoFar()
  std::optional<int> waitStatus_;
  bool waited_ = false;
};

// Runs the tool with `arguments` to its end.
ToolRun runTool(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Runs $STARTSET_RUNNER's words followed by `command`: another program of the
// tool's build, started the way the tool is.
ToolRun runWithRunner(const std::vector<std::string>& command, const RunOptions& options = {});

// The tool's executable: $STARTSET_BINARY, or the one built with these tests.
std::string toolBinary();

// The startset-rooms binary under test: STARTSET_ROOMS_BINARY or the build's.
std::string roomsBinary();

// True when the tool runs through a command prefix, where process limits and
// user changes do not reach it as they would reach a native process.
bool runsThroughPrefix();

// The module name that run-ending reports show.
std::string moduleName();

}  // namespace startset::testing
