/*
 * Steps a child process from one system-call stop to the next with ptrace and shows each call it
 * is about to make to a predicate, until one matches. The constructor takes the child's first
 * stop, and from then on stopped_ decides what may be done: stopBefore and release do nothing
 * without it, and failCall throws. The predicates at the end receive the tracer along with the
 * call, because paths and descriptors belong to the child and have to be looked up through /proc.
 * A child that ends in the constructor or in stopBefore has its wait status handed to
 * process_.ended().
 */
#include "tests/e2e/system_call_tracer.h"

// The kernel's header, for the system call information that glibc's
// <sys/ptrace.h> lacks; the two do not mix, so requests go through syscall().
#include <fcntl.h>
#include <linux/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <stdexcept>

namespace startset::testing {
namespace {

long trace(long request, pid_t pid, unsigned long address, unsigned long data) {
  return syscall(SYS_ptrace, request, pid, address, data);
}

bool isOneOf(std::uint64_t number, std::initializer_list<long> numbers) {
  for (const long n : numbers)
    if (static_cast<std::uint64_t>(n) == number) return true;
  return false;
}

}  // namespace

SystemCallTracer::SystemCallTracer(ToolProcess& process) : process_(process) {
  int status = 0;
  if (waitpid(process_.pid(), &status, 0) != process_.pid()) throw std::runtime_error("waitpid");
  if (!WIFSTOPPED(status)) {  // the tool never started
    process_.ended(status);
    return;
  }
  // The tool dies with the test, and system-call stops are told apart from signals.
  if (trace(PTRACE_SETOPTIONS, process_.pid(), 0, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
    throw std::runtime_error("ptrace options");
  // Set only once the options are in place. For a tool that ended above it stays false, so
  // stopBefore returns false at once.
  stopped_ = true;
}

// After a true return the matched call has not run yet. The next stopBefore resumes through it and
// passes over the stop at its return, so one call is never matched twice.
bool SystemCallTracer::stopBefore(const CallTest& stop) {
  int signal = 0;  // a signal for the tool, passed on when it resumes
  while (stopped_) {
    if (trace(PTRACE_SYSCALL, process_.pid(), 0, static_cast<unsigned long>(signal)) != 0)
      throw std::runtime_error("ptrace resume");
    // Cleared so that a signal is passed on once, not again at each later resume.
    signal = 0;
    int status = 0;
    while (waitpid(process_.pid(), &status, 0) < 0) {
      if (errno != EINTR) throw std::runtime_error("waitpid");
    }
    if (!WIFSTOPPED(status)) {
      process_.ended(status);
      stopped_ = false;
      return false;
    }
    // PTRACE_O_TRACESYSGOOD sets bit 0x80 in system-call stops: SIGTRAP is 5, so they report 133.
    // Any other number is a signal on its way to the tool, such as 15 for SIGTERM, and is kept for
    // the next resume; otherwise the tool would never get it.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);
      continue;
    }
    struct ptrace_syscall_info info {};
    if (trace(PTRACE_GET_SYSCALL_INFO, process_.pid(), sizeof info,
              reinterpret_cast<unsigned long>(&info)) <= 0)
      throw std::runtime_error("ptrace syscall info");
    // A call stops the tool twice, at its entry and at its return. Only the entry is counted and
    // tested.
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    ++calls_;
    SystemCall call{info.entry.nr, {}};
    for (int i = 0; i < 6; ++i) call.args[i] = info.entry.args[i];
    if (stop(call, *this)) return true;
  }
  return false;
}

void SystemCallTracer::release(int signal) {
  if (!stopped_) return;
  // Cleared first, so a second release does nothing.
  stopped_ = false;
  // The signal waits while the tool stands stopped; after the detach it is
  // delivered once the pending call returns, untraced.
  if (signal != 0) kill(process_.pid(), signal);
  // SIGKILL ends even a process in a ptrace stop, so there is nothing left to detach from.
  if (signal != SIGKILL) trace(PTRACE_DETACH, process_.pid(), 0, 0);
}

bool SystemCallTracer::canFailCalls() {
#if defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

// Works from the entry stop that stopBefore left to the same call's return stop. The tool stays
// traced there, so stopBefore or release can follow.
void SystemCallTracer::failCall(int error) {
#if defined(__x86_64__)
  if (!stopped_) throw std::logic_error("the tool is not stopped before a call");
  const pid_t pid = process_.pid();
  // The kernel skips a call whose number is -1; its result is then set at the
  // stop after it.
  if (trace(PTRACE_POKEUSR, pid, offsetof(user_regs_struct, orig_rax),
            static_cast<unsigned long>(-1L)) != 0 ||
      trace(PTRACE_SYSCALL, pid, 0, 0) != 0)
    throw std::runtime_error("ptrace skip call");
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid");
  }
  if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80))
    throw std::runtime_error("the skipped call did not return");
  // The kernel hands back an error as a negative number: for ENOSPC, 28, rax becomes -28, which
  // the C library turns into -1 with errno 28.
  if (trace(PTRACE_POKEUSR, pid, offsetof(user_regs_struct, rax),
            static_cast<unsigned long>(-static_cast<long>(error))) != 0)
    throw std::runtime_error("ptrace set result");
#else
  static_cast<void>(error);
  throw std::logic_error("failing a call is written for x86-64 only");
#endif
}

std::string SystemCallTracer::pathOf(const SystemCall& call) const {
  const bool firstArgument = isOneOf(call.number, {
#ifdef SYS_open
                                                      SYS_open,
#endif
#ifdef SYS_rename
                                                      SYS_rename,
#endif
                                                  });
  const bool afterAFolder = isOneOf(call.number, {SYS_openat, SYS_renameat, SYS_renameat2});
  if (firstArgument) return readString(call.args[0]);
  // Argument 0 of these calls is the folder's descriptor. The name is returned as the tool passed
  // it, so it may be relative to that folder.
  if (afterAFolder) return readString(call.args[1]);
  return "";
}

std::string SystemCallTracer::readString(std::uint64_t address) const {
  const std::string memory = "/proc/" + std::to_string(process_.pid()) + "/mem";
  const int fd = open(memory.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + memory);
  std::string text;
  char c = 0;
  // Reading byte by byte never asks for memory past the terminator, which may lie at the end of
  // the last mapped page. A failed read ends the text early, and 4096 bytes bound it.
  while (text.size() < 4096 && pread(fd, &c, 1, static_cast<off_t>(address + text.size())) == 1 &&
         c != '\0')
    text += c;
  close(fd);
  return text;
}

std::string SystemCallTracer::fileOf(std::uint64_t descriptor) const {
  const std::string link =
      "/proc/" + std::to_string(process_.pid()) + "/fd/" + std::to_string(descriptor);
  char target[4096];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  // readlink adds no terminator, so the length bounds the copy. A descriptor that cannot be
  // resolved gives "".
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

namespace {

bool isTemporaryFile(const std::string& path) {
  return path.find(".startset-") != std::string::npos;
}

bool opensAFile(const SystemCall& call) {
  return isOneOf(call.number, {
#ifdef SYS_open
                                  SYS_open,
#endif
                                  SYS_openat});
}

}  // namespace

bool opensTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer) {
  return opensAFile(call) && isTemporaryFile(tracer.pathOf(call));
}

// The number is tested first, since argument 0 is a descriptor only for these calls.
bool writesTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer) {
  return isOneOf(call.number, {SYS_write, SYS_writev, SYS_pwrite64, SYS_pwritev}) &&
         isTemporaryFile(tracer.fileOf(call.args[0]));
}

bool flushesTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer) {
  return isOneOf(call.number, {SYS_fsync, SYS_fdatasync}) &&
         isTemporaryFile(tracer.fileOf(call.args[0]));
}

bool renamesAFile(const SystemCall& call, const SystemCallTracer&) {
  return isOneOf(call.number, {
#ifdef SYS_rename
                                  SYS_rename,
#endif
                                  SYS_renameat, SYS_renameat2});
}

bool writesStandardOutput(const SystemCall& call, const SystemCallTracer&) {
  return call.number == SYS_write && call.args[0] == 1;
}

bool listsAttributes(const SystemCall& call, const SystemCallTracer&) {
  return isOneOf(call.number, {SYS_flistxattr, SYS_listxattr, SYS_llistxattr});
}

CallTest opens(const std::string& path) {
  return [path](const SystemCall& call, const SystemCallTracer& tracer) {
    return opensAFile(call) && tracer.pathOf(call) == path;
  };
}

CallTest syncs(const std::string& path) {
  return [path](const SystemCall& call, const SystemCallTracer& tracer) {
    return isOneOf(call.number, {SYS_fsync, SYS_fdatasync}) && tracer.fileOf(call.args[0]) == path;
  };
}

CallTest nthCall(int n, CallTest what) {
  // The count lives in the closure and moves only when `what` holds. With n = 2 the first match
  // makes it 1 and gives false, the second gives true, and later ones give false again. Reusing
  // the same CallTest object carries the count on.
  return [n, what, seen = 0](const SystemCall& call, const SystemCallTracer& tracer) mutable {
    return what(call, tracer) && ++seen == n;
  };
}

}  // namespace startset::testing
