// The system's own file system, on files in a fresh temporary folder.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "tests/scratch_folder.h"

namespace startset {
namespace {

// Runs the real file system under a lowered file size limit to show that a write cut short reports
// its exact byte count and leaves the level untouched. SetUp writes the level into a scratch
// folder, and cut() supplies pieces pointing into one text, so a Cut must outlive the write that
// uses it.
class SystemFileSystem : public ::testing::Test {
 protected:
  void SetUp() override { level = folder.write("level.phd", "the level as it was"); }

  // Pieces of `sizes` bytes cut from one text, so that their order shows.
  struct Cut {
    std::string text;
    std::vector<FileSystem::Piece> pieces;
  };
  static Cut cut(const std::vector<std::size_t>& sizes) {
    Cut result;
    std::size_t total = 0;
    for (std::size_t size : sizes) total += size;
    for (std::size_t i = 0; i < total; ++i)
      result.text += static_cast<char>('a' + (i * 7 + i / 251) % 26);
    // The text is complete before pointers into it are taken, since appending could move its
    // buffer.
    std::size_t at = 0;
    for (std::size_t size : sizes) {
      result.pieces.push_back({result.text.data() + at, size});
      at += size;
    }
    return result;
  }

  testing::ScratchFolder folder;
  std::string level;
  FileSystem& files = systemFileSystem();
};

TEST_F(SystemFileSystem, WritePiecesStopsWhereTheFileSizeLimitIs) {
  constexpr rlim_t kLimit = 100000;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  if (before.rlim_max != RLIM_INFINITY && before.rlim_max < kLimit) GTEST_SKIP();
  // Ignored, the signal no longer ends the process, and a write past the limit fails with an errno
  // instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  // The hard limit stays, so the soft one can be raised again without privilege.
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

  std::vector<std::size_t> sizes(3000, 77);  // 231,000 bytes
  const Cut written = cut(sizes);
  const FileSystem::Handle file = files.openReplacement(level);
  // The limit falls inside a piece: 1298 pieces make 99,946 bytes, and 54 more come from the next.
  const std::size_t done = files.writePieces(file, written.pieces.data(), written.pieces.size());
  const int code = ioResult;
  ioResult = 0;
  files.discardReplacement(file);

  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(done, kLimit);
  EXPECT_EQ(code, kIoDiskFull);
  EXPECT_EQ(folder.read("level.phd"), "the level as it was");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
}

}  // namespace
}  // namespace startset
