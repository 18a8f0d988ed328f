// The system's own file system, on the real disk: what every platform layer
// must do, whatever the operating system.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "tests/scratch_folder.h"

namespace startset {
namespace {

using testing::pathFromUtf8;
using testing::ScratchFolder;
using testing::utf8FromPath;
using Names = std::vector<std::string>;

// Writes `size` bytes as one piece, the way every write goes.
std::size_t writeBytes(FileSystem& files, FileSystem::Handle file, const void* data,
                       std::size_t size) {
  const FileSystem::Piece piece{data, size};
  return files.writePieces(file, &piece, 1);
}

// Bytes that a text-mode file would change: line ends, a zero, Ctrl+Z.
std::string binaryBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // The literal is split after \xff because a hex escape takes every hex digit that follows, and
  // a, b and c are hex digits.
  const char pattern[] =
      "\r\n\n\r\x1a\0\xff"
      "abc";
  // The pattern's length comes from sizeof, since strlen would stop at the zero inside it; the - 1
  // drops only the terminator, which leaves a cycle of 10 bytes.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = pattern[i % (sizeof pattern - 1)];
  return bytes;
}

// Pieces of `sizes` bytes cut from one text, so that their order shows.
struct Cut {
  // Owns the bytes that the pieces point into, so it must outlive them and stay unchanged while
  // they are in use.
  std::string text;
  std::vector<FileSystem::Piece> pieces;
};
Cut cut(const std::vector<std::size_t>& sizes) {
  Cut result;
  std::size_t total = 0;
  // The whole text is built before any piece is cut: appending later could reallocate it and leave
  // earlier pieces dangling.
  for (std::size_t size : sizes) total += size;
  // The letters step by 7 and repeat every 26 bytes; i / 251 moves the cycle on by one letter
  // every 251 bytes, so that pieces swapped or shifted by a multiple of 26 still show. Byte 251 is
  // 'q' (1757 + 1 = 1758, 16 modulo 26), not 'p'.
  for (std::size_t i = 0; i < total; ++i)
    result.text += static_cast<char>('a' + (i * 7 + i / 251) % 26);
  std::size_t at = 0;
  for (std::size_t size : sizes) {
    result.pieces.push_back({result.text.data() + at, size});
    at += size;
  }
  return result;
}

class PlatformFileSystem : public ::testing::Test {
 protected:
  // The code outlives a test, being one variable for the thread, so it is cleared on both sides:
  // no test starts with another's failure.
  void SetUp() override { ioResult = 0; }
  void TearDown() override { ioResult = 0; }

  // The pending I/O code, which is then cleared.
  static int takeIoCode() {
    // Successful operations leave the code alone, so one check after several calls covers them
    // all, and clearing it here lets the next check speak only for what follows.
    const int code = ioResult;
    ioResult = 0;
    return code;
  }

  std::string readThroughInterface(const std::string& path) {
    const FileSystem::Handle file = files.openForReading(path);
    // Holds 1 MiB, then shrinks to what was read; a longer file would come back cut short.
    std::string bytes(1 << 20, '\0');
    bytes.resize(files.read(file, bytes.data(), bytes.size()));
    files.close(file);
    return bytes;
  }

  // Replaces the file at `path` with `bytes`, as the writer does.
  void replace(const std::string& path, const std::string& bytes) {
    // The order matters: the sync needs the file open, and the rename takes a closed replacement.
    // The handle still names the replacement after close.
    const FileSystem::Handle file = files.openReplacement(path);
    EXPECT_EQ(writeBytes(files, file, bytes.data(), bytes.size()), bytes.size());
    files.syncToDisk(file);
    files.close(file);
    files.commitReplacement(file);
  }

  FileSystem& files = systemFileSystem();
  ScratchFolder folder;
};

TEST_F(PlatformFileSystem, OnlyARegularFileIsAFile) {
  folder.write("level.phd", "x");
  folder.write("Niveaux été/レベル 1.phd", "x");
  folder.makeFolder("levels");
  const struct {
    const char* name;
    // Folders count as missing, not as kOther. The names with ? and * would match level.phd if a
    // system lookup expanded them as patterns.
    bool isFile;  // else missing
  } cases[] = {
      {"level.phd", true},          {"Niveaux été/レベル 1.phd", true},
      {"Niveaux été", false},       {"levels", false},
      {"missing.phd", false},       {"levels/missing.phd", false},
      {"missing/level.phd", false}, {"level.ph?", false},
      {"level.*", false},
  };
  for (const auto& entry : cases)
    EXPECT_EQ(files.kindOf(folder / entry.name),
              entry.isFile ? FileSystem::Kind::kFile : FileSystem::Kind::kMissing)
        << entry.name;
  EXPECT_EQ(files.kindOf(""), FileSystem::Kind::kMissing);
  // A missing name is an answer, not a failure: none of the calls above may leave a code.
  EXPECT_EQ(takeIoCode(), 0);
}

TEST_F(PlatformFileSystem, ReadsEveryByteUnchangedThenComesUpShortAtTheEnd) {
  const std::string bytes = binaryBytes(200000);
  const FileSystem::Handle file = files.openForReading(folder.write("level.phd", bytes));
  ASSERT_NE(file, FileSystem::kNoFile);
  std::string first(150000, '\0');
  ASSERT_EQ(files.read(file, first.data(), first.size()), first.size());
  std::string rest(100000, '\0');
  // Only 200000 - 150000 = 50000 bytes are left of the 100000 asked for, so the count comes up
  // short.
  ASSERT_EQ(files.read(file, rest.data(), rest.size()), 50000u);
  EXPECT_TRUE(first + rest.substr(0, 50000) == bytes);
  EXPECT_EQ(files.read(file, rest.data(), rest.size()), 0u);
  files.close(file);
  // Reaching the end, even reading 0 bytes there, stores no code.
  EXPECT_EQ(takeIoCode(), 0);
}

TEST_F(PlatformFileSystem, OpeningAMissingFileStoresFileNotFound) {
  EXPECT_EQ(files.openForReading(folder / "missing.phd"), FileSystem::kNoFile);
  EXPECT_EQ(takeIoCode(), kIoFileNotFound);
  EXPECT_EQ(files.openReplacement(folder / "missing.phd"), FileSystem::kNoFile);
  EXPECT_EQ(takeIoCode(), kIoFileNotFound);
  // The failed replacement must not leave a temporary file behind.
  EXPECT_EQ(folder.names(), Names{});
}

TEST_F(PlatformFileSystem, AReplacementInAMissingFolderFailsAndCreatesNothing) {
  EXPECT_EQ(files.openReplacement(folder / "missing/level.phd"), FileSystem::kNoFile);
  // Any code will do here; unlike the test above, this one does not fix which.
  EXPECT_NE(takeIoCode(), 0);
  EXPECT_EQ(folder.names(), Names{});
}

TEST_F(PlatformFileSystem, AHandleThatIsNotOpenStoresNotOpen) {
  const FileSystem::Handle closed = files.openForReading(folder.write("level.phd", "abc"));
  files.close(closed);
  ASSERT_EQ(takeIoCode(), 0);
  char byte = 'x';
  // Three ways not to be open: never opened, already closed, and a number that no open call here
  // returned. The code is taken after each call, so every operation must store its own.
  for (const FileSystem::Handle file : {FileSystem::kNoFile, closed, FileSystem::Handle{1000}}) {
    EXPECT_EQ(files.read(file, &byte, 1), 0u);
    EXPECT_EQ(takeIoCode(), kIoNotOpen) << "read " << file;
    EXPECT_EQ(writeBytes(files, file, &byte, 1), 0u);
    EXPECT_EQ(takeIoCode(), kIoNotOpen) << "write " << file;
    files.syncToDisk(file);
    EXPECT_EQ(takeIoCode(), kIoNotOpen) << "sync to disk " << file;
    files.close(file);
    EXPECT_EQ(takeIoCode(), kIoNotOpen) << "close " << file;
  }
}

TEST_F(PlatformFileSystem, AReplacementReachesTheLevelOnlyWhenCommitted) {
  const std::string level = folder.write("level.phd", "old level");
  const std::string bytes = binaryBytes(100000);
  const FileSystem::Handle file = files.openReplacement(level);
  ASSERT_NE(file, FileSystem::kNoFile);
  EXPECT_EQ(writeBytes(files, file, bytes.data(), bytes.size()), bytes.size());
  files.syncToDisk(file);
  files.close(file);
  ASSERT_EQ(takeIoCode(), 0);

  // Until the rename, the level is whole and the new bytes wait beside it.
  EXPECT_EQ(folder.read("level.phd"), "old level");
  const Names names = folder.names();
  ASSERT_EQ(names.size(), 2u);
  // Counts on the names being sorted: "level.phd" is the start of the temporary file's name and so
  // comes before it.
  const std::string& temp = names[1];
  // rfind with position 0 can match only at the start, which makes this a test of the prefix.
  EXPECT_EQ(temp.rfind("level.phd.startset-", 0), 0u) << temp;
  EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp") << temp;
  // Compared inside EXPECT_TRUE so that a mismatch does not print 100000 binary bytes.
  EXPECT_TRUE(folder.read(temp) == bytes);

  files.commitReplacement(file);
  EXPECT_EQ(takeIoCode(), 0);
  EXPECT_TRUE(folder.read("level.phd") == bytes);
  EXPECT_EQ(folder.names(), Names{"level.phd"});
}

TEST_F(PlatformFileSystem, WritePiecesPutsEveryPieceInOrder) {
  std::vector<std::size_t> many;  // more pieces than one system call takes
  // Sizes run from 0 to 97, with every thirteenth piece empty, the first included.
  for (std::size_t i = 0; i < 5000; ++i) many.push_back(i % 13 == 0 ? 0 : 1 + i % 97);
  std::vector<std::size_t> manyMegabytes;  // small pieces, 2.4 MB in all
  for (std::size_t i = 0; i < 12000; ++i) manyMegabytes.push_back(1 + i % 400);
  std::vector<std::size_t> aroundLargePieces;  // pieces on both sides of 64 KB, between small ones
  for (const std::size_t size : {65535, 65536, 65537, 300000})
    aroundLargePieces.insert(aroundLargePieces.end(), {size, 7, size, 1000000 - size, 3});
  const struct {
    const char* what;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"many small pieces, some empty", many},
      {"small pieces, megabytes of them", manyMegabytes},
      {"pieces around 64 KB and 1 MB", aroundLargePieces},
      {"one large piece", {5 * 1024 * 1024}},
      {"large and small pieces", {3, 2 * 1024 * 1024, 0, 1, 700000, 5}},
      {"only empty pieces", {0, 0, 0}},
      {"no pieces", {}},
  };
  const std::string level = folder.write("level.phd", "the level as it was");
  // Each round replaces what the round before left, so bytes surviving from an earlier case would
  // show in the comparison.
  for (const auto& c : cases) {
    const Cut written = cut(c.sizes);
    const FileSystem::Handle file = files.openReplacement(level);
    // Looks at the code without clearing it; a failed open stops the test before anything is
    // written to a bad handle.
    ASSERT_EQ(ioResult, 0) << c.what;
    EXPECT_EQ(files.writePieces(file, written.pieces.data(), written.pieces.size()),
              written.text.size())
        << c.what;
    files.syncToDisk(file);
    files.close(file);
    files.commitReplacement(file);
    // Covers the write, sync, close and commit together, since none of them clears a code stored
    // by an earlier one.
    EXPECT_EQ(takeIoCode(), 0) << c.what;
    EXPECT_TRUE(folder.read("level.phd") == written.text) << c.what;
  }
}

TEST_F(PlatformFileSystem, ADiscardedReplacementLeavesTheLevelAndNoTemporaryFile) {
  // Discarding has to work on a replacement still open, which it closes itself, and on one already
  // closed.
  for (const bool closeFirst : {false, true}) {
    const std::string level = folder.write("level.phd", "old level");
    const FileSystem::Handle file = files.openReplacement(level);
    ASSERT_NE(file, FileSystem::kNoFile);
    EXPECT_EQ(writeBytes(files, file, "new", 3), 3u);
    if (closeFirst) files.close(file);
    files.discardReplacement(file);
    // Discarding stores no code, so that it cannot hide the failure that led to it.
    EXPECT_EQ(takeIoCode(), 0);
    EXPECT_EQ(folder.read("level.phd"), "old level") << "closed first: " << closeFirst;
    EXPECT_EQ(folder.names(), Names{"level.phd"}) << "closed first: " << closeFirst;
  }
}

TEST_F(PlatformFileSystem, NamesInAnyScriptAndWithSpacesAreFoundReadAndReplaced) {
  for (const char* name :
       {"Niveaux été/level.phd", "レベル/ステージ 1.phd", "my levels/level one.TUB"}) {
    const std::string path = folder.write(name, "old");
    EXPECT_EQ(files.kindOf(path), FileSystem::Kind::kFile) << name;
    EXPECT_EQ(readThroughInterface(path), "old") << name;
    replace(path, "new level");
    EXPECT_EQ(takeIoCode(), 0) << name;
    EXPECT_EQ(folder.read(name), "new level") << name;
    // The temporary file is made in the level's own folder, so that subfolder is the one listed: a
    // single name means the rename left nothing beside the level.
    EXPECT_EQ(folder.names(utf8FromPath(pathFromUtf8(name).parent_path())).size(), 1u) << name;
  }
}

}  // namespace
}  // namespace startset
