// Folders on the real disk, as every system's platform layer lists and makes
// them, and a file's bytes left as the system tells them.
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "tests/scratch_folder.h"

namespace startset {
namespace {

using testing::ScratchFolder;

// Each path is listed twice, with and without a final slash, to show that the caller's spelling is
// kept: the entry paths start with exactly the text that was passed in.
TEST(Folders, AFolderListsItsEntriesButNotTheirsNorDotAndDotDot) {
  ScratchFolder folder;
  folder.write("pack/b.phd", "b");
  folder.write("pack/A.TUB", "a");
  folder.write("pack/caf\xc3\xa9 level.phd", "c");
  folder.write("pack/inner/deep.phd", "d");
  for (const std::string& path : {folder / "pack", folder / "pack/"}) {
    FolderListing listing = listFolder(path);
    ASSERT_EQ(listing.result, FolderListing::Result::kListed) << path;
    std::vector<std::string> names;
    for (const FolderEntry& entry : listing.entries) {
      names.push_back(entry.name);
      // Joined by the system's separator, or by the one the path ends with.
      const std::string joint = path.ends_with('/') ? "" : std::string(1, folderSeparator());
      EXPECT_EQ(entry.path, path + joint + entry.name);
    }
    // The listing promises no order, so the names are sorted before they are compared. The sort
    // goes by byte, which puts "A.TUB" before "b.phd".
    std::sort(names.begin(), names.end());
    // Comparing the whole vector also rules out extras: "inner" appears once, while its
    // "deep.phd", "." and ".." would each make the lists differ.
    EXPECT_EQ(names,
              (std::vector<std::string>{"A.TUB", "b.phd", "caf\xc3\xa9 level.phd", "inner"}));
  }
  EXPECT_EQ(listFolder(folder / "pack/b.phd").result, FolderListing::Result::kNotAFolder);
  EXPECT_EQ(listFolder(folder / "missing").result, FolderListing::Result::kNotAFolder);
  EXPECT_EQ(listFolder("").result, FolderListing::Result::kNotAFolder);
  // A path that is no folder is an answer, not a failure, so none of the three calls may leave a
  // code behind.
  EXPECT_EQ(ioResult, 0);
}

TEST(Folders, ANewFolderIsMadeOnlyWhereNothingIs) {
  ScratchFolder folder;
  folder.write("file", "x");
  EXPECT_EQ(makeNewFolder(folder / "new"), NewFolder::kMade);
  EXPECT_EQ(listFolder(folder / "new").result, FolderListing::Result::kListed);
  EXPECT_TRUE(listFolder(folder / "new").entries.empty());
  // The folder made above now holds the name, so the same call gives another result.
  EXPECT_EQ(makeNewFolder(folder / "new"), NewFolder::kExisted);
  EXPECT_EQ(makeNewFolder(folder / "file"), NewFolder::kExisted);
  EXPECT_EQ(folder.read("file"), "x");
  EXPECT_EQ(ioResult, 0);
  // Only the last folder of a path is made: with "missing" absent the call fails and stores a
  // code.
  EXPECT_EQ(makeNewFolder(folder / "missing/new"), NewFolder::kFailed);
  EXPECT_NE(ioResult, 0);
  // The stored code would outlast this test, and the next one expects 0 after opening its file.
  ioResult = 0;
}

TEST(Folders, AFileOpenForReadingTellsTheBytesLeft) {
  ScratchFolder folder;
  const std::string path = folder.write("level.phd", std::string(1000, 'x'));
  FileSystem& files = systemFileSystem();
  const FileSystem::Handle file = files.openForReading(path);
  ASSERT_EQ(ioResult, 0);
  EXPECT_EQ(files.bytesLeft(file), 1000u);
  char part[300];
  // Reading 300 of the 1000 bytes must leave 700: the count runs from the read position, not from
  // the start of the file.
  EXPECT_EQ(files.read(file, part, sizeof part), sizeof part);
  EXPECT_EQ(files.bytesLeft(file), 700u);
  files.close(file);
  EXPECT_EQ(ioResult, 0);
}

}  // namespace
}  // namespace startset
