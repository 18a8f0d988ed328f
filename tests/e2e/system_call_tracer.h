// Stops a run of the tool at an exact system call, so that a test can
// interrupt or kill it at a chosen point of its work instead of at a moment
// picked by the clock. Linux only: it uses ptrace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/tool_process.h"

namespace startset::testing {

struct SystemCall {
  std::uint64_t number;  // as in <sys/syscall.h>
  std::uint64_t args[6];
};

class SystemCallTracer;

// A test of a call that the stopped tool is about to make.
using CallTest = std::function<bool(const SystemCall&, const SystemCallTracer&)>;

class SystemCallTracer {
 public:
  // Takes over a process started with RunOptions::traced, which stands
  // stopped at the start of the tool.
  explicit SystemCallTracer(ToolProcess& process);

  // Lets the tool run until it is about to make a system call for which
  // `stop` is true. Returns true with the tool stopped before that call, or
  // false when the tool ended first.
  bool stopBefore(const CallTest& stop);

  // Sends `signal` to the stopped tool (none for 0) and lets it go on
  // untraced; the signal arrives once the call it stands before is made.
  void release(int signal = 0);

  // Makes the call the tool stands stopped before fail with `error` instead
  // of being made; the tool stays stopped, just after it. Throws where the
  // tracer cannot do it (on other processors than x86-64).
  void failCall(int error);
  static bool canFailCalls();

  // The file name that a call opening, creating or renaming a file takes as
  // its first name, or "" for other calls.
  std::string pathOf(const SystemCall& call) const;

  // The file that a descriptor of the stopped tool stands for.
  std::string fileOf(std::uint64_t descriptor) const;

  // The system calls the tool has begun since it started.
  long callsSeen() const { return calls_; }

 private:
  std::string readString(std::uint64_t address) const;

  ToolProcess& process_;
  bool stopped_ = false;
  long calls_ = 0;
};

// Calls the tool makes while it writes a level or its console lines. Files
// are told by name, not by descriptor number: a sanitizer's runtime makes
// writes of its own to pipes.
bool opensTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer);
bool writesTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer);
bool flushesTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer);
bool renamesAFile(const SystemCall& call, const SystemCallTracer& tracer);
bool writesStandardOutput(const SystemCall& call, const SystemCallTracer& tracer);
// A call that lists a file's extended attributes.
bool listsAttributes(const SystemCall& call, const SystemCallTracer& tracer);
CallTest opens(const std::string& path);
// An fsync or fdatasync of a descriptor that stands for `path`.
CallTest syncs(const std::string& path);

// A run of the tool that stands stopped at its start, under a tracer.
class TracedRun {
 public:
  explicit TracedRun(const std::vector<std::string>& arguments, const RunOptions& options = {})
      : process_(arguments, traced(options)), tracer_(process_) {}
  TracedRun(const Command& command, const RunOptions& options)
      : process_(command, traced(options)), tracer_(process_) {}

  // As SystemCallTracer::stopBefore and release.
  bool stopBefore(const CallTest& stop) { return tracer_.stopBefore(stop); }
  void release(int signal = 0) { tracer_.release(signal); }
  void failCall(int error) { tracer_.failCall(error); }

  const SystemCallTracer& tracer() const { return tracer_; }
  long callsSeen() const { return tracer_.callsSeen(); }
  // As ToolProcess::closeOutput and outputSoFar.
  std::string closeOutput() { return process_.closeOutput(); }
  std::string outputSoFar(std::size_t bytes) { return process_.outputSoFar(bytes); }

  // Collects what the run left; it must have been released first.
  ToolRun wait() { return process_.wait(); }

 private:
  static RunOptions traced(RunOptions options) {
    options.traced = true;
    return options;
  }

  ToolProcess process_;
  SystemCallTracer tracer_;
};

// True for the nth call for which `what` is true, counted from 1.
CallTest nthCall(int n, CallTest what);

}  // namespace startset::testing
