#include "rooms/picture_file.h"

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files = {{"level.phd", "LEVEL"}, {"readonly.svg", "old"}};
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
  files.files = {{"level.phd", "LEVEL"}, {"old.svg", "old picture"}};
  for (const std::string to : {"new.svg", "old.svg"}) {
    MemoryConsole console;
    EXPECT_TRUE(writePictureFile(kPicture, to, "level.phd", files, console));
    EXPECT_EQ(console.held, "");
    EXPECT_EQ(files.files[to], kPicture);
  }
  EXPECT_EQ(files.files.size(), 3u);
  EXPECT_EQ(files.openFiles(), 0u);
}

TEST(WritePictureFile, AFullDiskIsReportedAndLeavesNothing) {
  MemoryFileSystem files;
  files.files = {{"level.phd", "LEVEL"}};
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
  // Open, write, sync, close and commit.
  EXPECT_EQ(failAt - 1, 5);
}

}  // namespace
}  // namespace startset::testing
