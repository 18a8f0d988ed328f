#include "rooms/picture_file.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/failure.h"
#include "tests/failing_file_system.h"
#include "tests/memory_console.h"
#include "tests/memory_file_system.h"
#include "tests/scratch_folder.h"

namespace startset::testing {
namespace {

using Names = std::vector<std::string>;

const std::string kPicture = "<svg>the picture</svg>";

TEST(WritePictureFile, RefusesTheLevelAndWhatIsNoFileBeforeWritingAnything) {
  const struct {
    std::string to;
    std::string line;
  } cases[] = {
      {"level.phd", "The picture would be written over the level level.phd: nothing written."},
      {"link.svg", "The picture would be written over the level link.svg: nothing written."},
      {"fifo",
       "The picture cannot be written to fifo: it is a folder, a device, a pipe or a "
       "socket, not a file. Nothing written."},
      // Names as they are: this console is no terminal.
      {"esc\x1b[2J",
       "The picture cannot be written to esc\x1b[2J: it is a folder, a device, a "
       "pipe or a socket, not a file. Nothing written."},
      {"readonly.svg", "The picture could not be written to readonly.svg."},
      // Any other level is kept too, whatever its name: it begins with the
      // version 32 as a 16-bit number.
      {"other.phd", "The picture would be written over the level other.phd: nothing written."},
      {"level.svg", "The picture would be written over the level level.svg: nothing written."},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files = {{"level.phd", "LEVEL"},
                   {"readonly.svg", "old"},
                   {"other.phd", std::string("\x20\x00\x00\x00rooms", 9)},
                   {"level.svg", std::string("\x20\x00", 2)}};
    files.links = {{"link.svg", "level.phd"}};
    files.devices = {"fifo", "esc\x1b[2J"};
    files.readOnly = {"readonly.svg"};
    const auto before = files.files;
    MemoryConsole console;
    EXPECT_FALSE(writePictureFile(kPicture, c.to, "level.phd", files, console));
    EXPECT_EQ(console.held, c.line + "\r\n");
    EXPECT_EQ(files.files, before) << c.to;
    EXPECT_EQ(files.openFiles(), 0u);
    EXPECT_EQ(ioResult, 0);
  }
}

TEST(WritePictureFile, WritesANewPictureOrReplacesAnOldOne) {
  MemoryFileSystem files;
  // A file whose first two bytes are not a level's version is no level.
  files.files = {{"level.phd", "LEVEL"},
                 {"old.svg", "old picture"},
                 {"short.svg", " "},
                 {"other.svg", std::string("\x20\x01", 2)},
                 {"empty.svg", ""}};
  for (const std::string to : {"new.svg", "old.svg", "short.svg", "other.svg", "empty.svg"}) {
    MemoryConsole console;
    EXPECT_TRUE(writePictureFile(kPicture, to, "level.phd", files, console));
    EXPECT_EQ(console.held, "");
    EXPECT_EQ(files.files[to], kPicture);
  }
  EXPECT_EQ(files.files.size(), 6u);
  EXPECT_EQ(files.openFiles(), 0u);
}

TEST(WritePictureFile, AFullDiskIsReportedAndLeavesNothing) {
  MemoryFileSystem files;
  files.files = {{"level.phd", "LEVEL"}};
  // One byte short: the picture has 22 characters and the disk takes 21.
  files.diskSpace = kPicture.size() - 1;
  MemoryConsole console;
  EXPECT_FALSE(writePictureFile(kPicture, "p.svg", "level.phd", files, console));
  EXPECT_EQ(console.held, "The picture could not be written to p.svg.\r\n");
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"level.phd", "LEVEL"}}));
  EXPECT_EQ(ioResult, 0);
}

// Every operation of the write fails in turn, on the real disk: each failure
// is reported, leaves the old picture as it was and no temporary file.
TEST(WritePictureFile, EachFailingOperationIsReportedAndLeavesTheOldPicture) {
  ScratchFolder folder;
  const std::string level = folder.write("level.phd", "LEVEL");
  const std::string picture = folder / "picture.svg";
  int failAt = 1;
  for (;; ++failAt) {
    ASSERT_LT(failAt, 100) << "the write never succeeded";
    folder.write("picture.svg", "old picture");
    FailingFileSystem files(systemFileSystem(), failAt);
    MemoryConsole console;
    const bool written = writePictureFile(kPicture, picture, level, files, console);
    EXPECT_EQ(folder.names(), (Names{"level.phd", "picture.svg"})) << "operation " << failAt;
    EXPECT_EQ(ioResult, 0);
    if (written) break;
    EXPECT_EQ(console.held, "The picture could not be written to " + picture + ".\r\n")
        << "operation " << failAt << " failed: " << files.failed();
    EXPECT_EQ(folder.read("picture.svg"), "old picture") << "operation " << failAt;
  }
  EXPECT_EQ(folder.read("picture.svg"), kPicture);
  EXPECT_EQ(folder.read("level.phd"), "LEVEL");
  // Open, read and close the old picture, to see that it is no level; then
  // open, write, sync, close and commit.
  EXPECT_EQ(failAt - 1, 8);
}

#if !defined(_WIN32)
// "/" is a folder like any other. The system's own root is never offered to a
// build that might write there: a child process makes the scratch folder its
// root first (as root, or as the owner of a user namespace), so that whatever
// the write does stays inside it.
TEST(WritePictureFile, TheRootFolderIsRefusedAsAFolder) {
  ScratchFolder folder;
  folder.write("level.phd", "LEVEL");
  for (const std::string to : {"/", "//", "/./"}) {
    int lines[2];
    ASSERT_EQ(pipe(lines), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(lines[0]);
      if (chroot(folder.path().c_str()) != 0 &&
          (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || chroot(folder.path().c_str()) != 0))
        _exit(77);
      if (chdir("/") != 0) _exit(78);
      MemoryConsole console;
      const bool written =
          writePictureFile(kPicture, to, "/level.phd", systemFileSystem(), console);
      const ssize_t put = write(lines[1], console.held.data(), console.held.size());
      _exit(written || put != static_cast<ssize_t>(console.held.size()) ? 1 : 0);
    }
    close(lines[1]);
    std::string held;
    char buffer[512];
    for (ssize_t got; (got = read(lines[0], buffer, sizeof buffer)) > 0;)
      held.append(buffer, static_cast<std::size_t>(got));
    close(lines[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no way to change the root folder here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << to;
    EXPECT_EQ(held, "The picture cannot be written to " + to +
                        ": it is a folder, a device, a pipe or a socket, not a file. "
                        "Nothing written.\r\n");
    EXPECT_EQ(folder.names(), Names{"level.phd"}) << to;
    EXPECT_EQ(folder.read("level.phd"), "LEVEL");
  }
}
#endif

}  // namespace
}  // namespace startset::testing
