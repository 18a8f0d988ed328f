// The system's writer against writes that the system cuts short without an
// error, as network and FUSE file systems may. This test binary is linked with
// writev wrapped (-Wl,--wrap=writev), so that a test decides how many bytes
// each call writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "tests/level_builder.h"
#include "tests/scratch_folder.h"

namespace {

// How many bytes of the pieces of one call to let through; 0 lets all go.
using Allowance = std::function<std::size_t(const iovec* pieces, int count)>;
Allowance allowance;
int shortWrites = 0;

bool isRegularFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

extern "C" ssize_t __real_writev(int fd, const iovec* pieces, int count);

// Writes to regular files go through the test's allowance: the call is made
// with the pieces cut to it, so that the system itself returns the short count.
extern "C" ssize_t __wrap_writev(int fd, const iovec* pieces, int count) {
  if (!allowance || !isRegularFile(fd)) return __real_writev(fd, pieces, count);
  std::size_t left = allowance(pieces, count);
  if (left == 0) return __real_writev(fd, pieces, count);
  std::vector<iovec> cut;
  for (int i = 0; i < count && left > 0; ++i) {
    const std::size_t size = pieces[i].iov_len < left ? pieces[i].iov_len : left;
    cut.push_back({pieces[i].iov_base, size});
    left -= size;
  }
  const ssize_t written = __real_writev(fd, cut.data(), static_cast<int>(cut.size()));
  std::size_t asked = 0;
  for (int i = 0; i < count; ++i) asked += pieces[i].iov_len;
  if (written >= 0 && static_cast<std::size_t>(written) < asked) ++shortWrites;
  return written;
}

namespace startset {
namespace {

std::size_t lengthOf(const iovec* pieces, int count, int upTo) {
  std::size_t total = 0;
  for (int i = 0; i < count && i < upTo; ++i) total += pieces[i].iov_len;
  return total;
}

// Where each call is cut: inside a piece, right at the end of one, one byte
// before or after that end, or after a single byte.
const struct {
  const char* where;
  Allowance allow;
} kCuts[] = {
    {"one byte", [](const iovec*, int) -> std::size_t { return 1; }},
    {"inside the first piece",
     [](const iovec* p, int) -> std::size_t { return p[0].iov_len > 1 ? p[0].iov_len / 2 : 1; }},
    {"at the end of the first piece", [](const iovec* p, int) { return p[0].iov_len; }},
    {"at the end of the second piece", [](const iovec* p, int n) { return lengthOf(p, n, 2); }},
    {"one byte into the second piece",
     [](const iovec* p, int n) { return lengthOf(p, n, 1) + (n > 1 ? 1 : 0); }},
    {"one byte before the end of the third piece",
     [](const iovec* p, int n) -> std::size_t {
       const std::size_t end = lengthOf(p, n, 3);
       return end > 1 ? end - 1 : 1;
     }},
    {"one byte before the end",
     [](const iovec* p, int n) -> std::size_t {
       const std::size_t end = lengthOf(p, n, n);
       return end > 1 ? end - 1 : 1;
     }},
};

struct Pieces {
  std::string what;
  std::string text;
  std::vector<std::size_t> sizes;
};

// A level cut where its fields begin, as the level writer hands it over.
Pieces levelPieces() {
  const testing::BuiltLevel level = testing::buildLevel(testing::demoLevel());
  Pieces result{"the demo level, piece by field", level.bytes, {}};
  std::size_t at = 0;
  for (const auto& mark : level.marks) {
    if (mark.offset < at || mark.offset > level.bytes.size()) continue;
    result.sizes.push_back(mark.offset - at);
    at = mark.offset;
  }
  result.sizes.push_back(level.bytes.size() - at);
  return result;
}

// Many small pieces, some empty: more than one call takes.
Pieces manyPieces() {
  Pieces result{"3000 small pieces, some empty", "", {}};
  for (std::size_t i = 0; i < 3000; ++i) result.sizes.push_back(i % 13 == 0 ? 0 : 1 + i % 23);
  std::size_t total = 0;
  for (const std::size_t size : result.sizes) total += size;
  for (std::size_t i = 0; i < total; ++i)
    result.text += static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return result;
}

TEST(ShortWrites, TheFileHoldsExactlyWhatWasWritten) {
  const testing::ScratchFolder folder;
  const std::string path = folder.write("level.phd", "the level as it was");
  FileSystem& files = systemFileSystem();
  for (const Pieces& input : {levelPieces(), manyPieces()}) {
    std::vector<FileSystem::Piece> pieces;
    std::size_t at = 0;
    for (const std::size_t size : input.sizes) {
      pieces.push_back({input.text.data() + at, size});
      at += size;
    }
    ASSERT_EQ(at, input.text.size());
    for (const auto& cut : kCuts) {
      SCOPED_TRACE(input.what + ", each write cut " + cut.where);
      const FileSystem::Handle file = files.openReplacement(path);
      ASSERT_EQ(ioResult, 0);
      shortWrites = 0;
      allowance = cut.allow;
      const std::size_t written = files.writePieces(file, pieces.data(), pieces.size());
      allowance = nullptr;
      EXPECT_EQ(written, input.text.size());
      EXPECT_EQ(ioResult, 0);
      EXPECT_GT(shortWrites, 0) << "no write was cut: the writer no longer calls writev";
      files.syncToDisk(file);
      files.close(file);
      files.commitReplacement(file);
      ASSERT_EQ(ioResult, 0);
      EXPECT_TRUE(folder.read("level.phd") == input.text);
      EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    }
  }
}

}  // namespace
}  // namespace startset
