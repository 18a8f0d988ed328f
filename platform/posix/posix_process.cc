// The process on POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/failure.h"
#include "platform/posix/io_code.h"
#include "platform/process.h"
#include "platform/standard_output.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#else
extern "C" char __executable_start;  // start of the image, placed by the linker
#endif

namespace startset {
namespace {

char programName[256] = "startset";

void findExecutableName() {
  char path[4096];
#if defined(__APPLE__)
  uint32_t size = sizeof path;
  if (_NSGetExecutablePath(path, &size) != 0) return;
#else
  // readlink adds no terminator, so one byte is kept free for the '\0' stored below.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  path[length] = '\0';
#endif
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  std::size_t i = 0;
  // Copies at most 255 bytes, which leaves the last element for the terminator; a longer name is
  // cut.
  for (; name[i] != '\0' && i + 1 < sizeof programName; ++i) programName[i] = name[i];
  programName[i] = '\0';
}

}  // namespace

void prepareProcess() {
  // A closed pipe or a file-size limit should fail the write, not kill the run.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  findExecutableName();
}

std::optional<std::string> rawCommandLine() { return std::nullopt; }

const char* executableName() { return programName; }

std::uintptr_t imageBase() {
#if defined(__APPLE__)
  return reinterpret_cast<std::uintptr_t>(_dyld_get_image_header(0));
#else
  // The symbol's address is the answer; the char stored there is never read.
  return reinterpret_cast<std::uintptr_t>(&__executable_start);
#endif
}

OutputKind standardOutputKind() {
  struct stat info {};
  // isatty returns 0 for a closed descriptor as well as for a file, so fstat goes first to tell
  // kUnknown from kOther.
  if (fstat(STDOUT_FILENO, &info) != 0) return OutputKind::kUnknown;
  return isatty(STDOUT_FILENO) ? OutputKind::kTerminal : OutputKind::kOther;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void writeStandardErrorIgnoringFailure(std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(STDERR_FILENO, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    // Gives up on 0 as well as on an error, since repeating a write that takes nothing could loop
    // forever.
    if (wrote <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

bool writeSomeStandardOutput(const char* data, std::size_t size, std::size_t& put) {
  for (;;) {
    const ssize_t wrote = write(STDOUT_FILENO, data, size);
    // Interrupted before any byte was written: the same bytes are tried again.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      ioResult = ioCodeForErrno(errno);
      return false;
    }
    // May be less than size: writeStandardOutput() then calls again for the rest, or stores
    // kIoDiskFull when it is 0.
    put = static_cast<std::size_t>(wrote);
    return true;
  }
}

Shell nativeShell() { return Shell::kPosixSh; }

}  // namespace startset
