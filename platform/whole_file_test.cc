#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "tests/failing_file_system.h"
#include "tests/memory_file_system.h"

namespace startset {
namespace {

using testing::FailingFileSystem;
using testing::MemoryFileSystem;

// Writes "new " and "content" in two runs over "old content".
int writeTwice(FileSystem& files, const std::string& name) {
  const FileSystem::Handle file = files.openReplacement(name);
  EXPECT_NE(file, FileSystem::kNoFile);
  WholeFile out(files, file);
  const FileSystem::Piece first[] = {{"new ", 4}};
  const FileSystem::Piece second[] = {{"con", 3}, {"tent", 4}};
  out.write(first, 1);
  out.write(second, 2);
  return out.commit();
}

// Each step after the open fails in turn: its code comes back, the old file
// stays as it was and no temporary file is left; then every step succeeds.
TEST(WholeFile, EachFailingStepLeavesTheOldFileAndReturnsItsCode) {
  const char* const steps[] = {"write", "write", "sync to disk", "close", "commit"};
  for (int step = 0; step <= 5; ++step) {
    MemoryFileSystem memory;
    memory.files["level.phd"] = "old content";
    // Operation 1 is the open; a failing write ends the writes.
    FailingFileSystem files(memory, step == 5 ? 0 : step + 2);
    const int code = writeTwice(files, "level.phd");
    EXPECT_EQ(ioResult, 0) << step;
    EXPECT_EQ(memory.files.size(), 1u) << step;
    EXPECT_EQ(memory.openFiles(), 0u) << step;
    if (step == 5) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(memory.files["level.phd"], "new content");
      continue;
    }
    EXPECT_EQ(files.failed(), steps[step]);
    EXPECT_EQ(code, FailingFileSystem::kInjectedCode) << steps[step];
    EXPECT_EQ(memory.files["level.phd"], "old content") << steps[step];
  }
}

TEST(WholeFile, AFailedWriteEndsTheWritesAndTheFileIsNeverFlushed) {
  MemoryFileSystem memory;
  memory.files["level.phd"] = "old content";
  FailingFileSystem files(memory, 2);
  writeTwice(files, "level.phd");
  // The open and the failed write: no second write, no sync, close or commit.
  EXPECT_EQ(files.operations(), 2);
}

TEST(WholeFile, AShortWriteWithoutAnErrorIsAFullDisk) {
  MemoryFileSystem files;
  files.files["level.phd"] = "old content";
  files.diskSpace = 5;
  EXPECT_EQ(writeTwice(files, "level.phd"), kIoDiskFull);
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"level.phd", "old content"}}));
}

// A failure that unwinds before the commit removes the temporary file.
TEST(WholeFile, LeftWithoutACommitItRemovesTheTemporaryFile) {
  MemoryFileSystem files;
  files.files["level.phd"] = "old content";
  {
    WholeFile out(files, files.openReplacement("level.phd"));
    const FileSystem::Piece piece{"new", 3};
    out.write(&piece, 1);
  }
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"level.phd", "old content"}}));
  EXPECT_EQ(files.openFiles(), 0u);
}

}  // namespace
}  // namespace startset
