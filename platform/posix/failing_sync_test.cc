// A level whose temporary file the system fails to flush: the run is not
// done, says why, and leaves the level as it was. This test binary is linked
// with fsync wrapped (-Wl,--wrap=fsync), so that a test decides what the
// system answers for the temporary file; every other flush is the real one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <regex>
#include <string>

#include "cli/entry.h"
#include "platform/file_system.h"
#include "tests/level_builder.h"
#include "tests/memory_console.h"
#include "tests/scratch_folder.h"
#include "tests/transcript.h"
#include "tool/run.h"

namespace {

int failWith = 0;  // the error the temporary file's flush gets; 0 for none
int failedSyncs = 0;

bool isTemporaryFile(int fd) {
  char name[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = readlink(link.c_str(), name, sizeof name - 1);
  return size > 0 && std::string(name, static_cast<std::size_t>(size)).ends_with(".tmp");
}

}  // namespace

extern "C" int __real_fsync(int fd);

// The system flushes the file for real, then reports the test's error.
extern "C" int __wrap_fsync(int fd) {
  const int result = __real_fsync(fd);
  if (failWith == 0 || !isTemporaryFile(fd)) return result;
  ++failedSyncs;
  errno = failWith;
  return -1;
}

namespace startset::testing {
namespace {

TEST(FailingSync, AFailedFlushOfTheTemporaryFileEndsTheRunWithTheLevelAsItWas) {
  const std::string demo = buildLevel(demoLevel()).bytes;
  const struct {
    int error;
    const char* message;  // as a regular expression
  } cases[] = {
      {EIO, "I/O error 100005\\."},
      {ENOSPC, "Disk full\\."},
      {EDQUOT, "Disk full\\."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ScratchFolder folder;
    const std::string path = folder.write("level.phd", demo);
    MemoryConsole console;
    failWith = c.error;
    failedSyncs = 0;
    const ExitStatus status =
        runReported({path, "2", "3", "5"}, console, systemFileSystem(), runTool);
    failWith = 0;
    EXPECT_EQ(failedSyncs, 1) << "the run no longer flushes its temporary file";
    EXPECT_EQ(static_cast<int>(status), 1);
    const std::string opened = kBanner + kOpening;
    ASSERT_TRUE(console.sent.starts_with(opened)) << console.sent;
    EXPECT_TRUE(std::regex_match(console.sent.substr(opened.size()),
                                 std::regex(reportPattern("EInOutError", c.message))))
        << console.sent;
    EXPECT_EQ(console.sent.find(kDone), std::string::npos);
    EXPECT_TRUE(folder.read("level.phd") == demo);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
  // With the flush answered as usual, the same run is done.
  const ScratchFolder folder;
  const std::string path = folder.write("level.phd", demo);
  MemoryConsole console;
  EXPECT_EQ(
      static_cast<int>(runReported({path, "2", "3", "5"}, console, systemFileSystem(), runTool)),
      0);
  EXPECT_EQ(console.sent, kBanner + kOpening + kDone);
  EXPECT_FALSE(folder.read("level.phd") == demo) << "the run did not move Lara";
}

}  // namespace
}  // namespace startset::testing
