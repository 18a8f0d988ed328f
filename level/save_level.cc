// Writes the record back as a level file, through a temporary file that
// replaces the level only once it is complete and on disk.
#include <iterator>

#include "level/layout.h"
#include "level/level.h"
#include "platform/failure.h"

namespace startset {
namespace {

// Walks the layout without moving a byte, to refuse a record that would make
// the writer read past an array or a heap block.
class CapacityCheck : public LayoutChecks {
 public:
  void version(std::uint16_t& value) { expectVersion(value); }

  template <class T>
  void field(T&) {}

  template <class Count, class T, std::size_t N>
  void counted(const char* chunk, unsigned room, Count& count, T (&)[N]) {
    limit(chunk, room, elementsOf(count), N);
  }

  template <class T, std::size_t N>
  void elements(const char* chunk, unsigned room, T (&)[N], std::int64_t count) {
    limit(chunk, room, count, N);
  }

  template <class Length>
  void heapBlock(const char* chunk, Length& length, std::uint8_t*& block) {
    const auto bytes = static_cast<std::uint32_t>(length);
    limit(chunk, 0, bytes, block == nullptr ? 0 : INT32_MAX);
  }
};

// Moves the record's bytes to the file. Every byte written already stands in
// the record or in its heap blocks, so nothing is copied: the writer notes
// where each run of bytes lies, joins runs that touch, and hands them to the
// file system many at a time.
class LevelWriter : public ByteMover<LevelWriter> {
 public:
  LevelWriter(FileSystem& files, FileSystem::Handle file) : files_(files), file_(file) {}

  template <class Length>
  void heapBlock(const char*, Length& length, std::uint8_t*& block) {
    field(length);
    move(block, static_cast<std::uint32_t>(length));
  }

  // Notes `size` bytes at `data` for writing; they must stay in place until
  // finish().
  void move(const void* data, std::size_t size) {
    if (size == 0) return;
    if (used_ > 0) {
      FileSystem::Piece& last = pieces_[used_ - 1];
      if (static_cast<const std::uint8_t*>(last.data) + last.size == data) {
        last.size += size;
        return;
      }
    }
    if (used_ == std::size(pieces_)) finish();
    pieces_[used_++] = {data, size};
  }

  // Writes out every piece noted so far.
  void finish() {
    std::size_t size = 0;
    for (std::size_t i = 0; i < used_; ++i) size += pieces_[i].size;
    const std::size_t done = files_.writePieces(file_, pieces_, used_);
    used_ = 0;
    checkIo();
    if (done < size) {
      ioResult = kIoDiskFull;
      checkIo();
    }
  }

 private:
  FileSystem& files_;
  FileSystem::Handle file_;
  std::size_t used_ = 0;
  FileSystem::Piece pieces_[4096];
};

// Removes the temporary file unless the replacement went through, so that a
// failure at any point leaves the level as it was.
class ReplacementGuard {
 public:
  ReplacementGuard(FileSystem& files, FileSystem::Handle file) : files_(files), file_(file) {}
  ~ReplacementGuard() {
    if (!committed_) files_.discardReplacement(file_);
  }
  ReplacementGuard(const ReplacementGuard&) = delete;
  ReplacementGuard& operator=(const ReplacementGuard&) = delete;
  void committed() { committed_ = true; }

 private:
  FileSystem& files_;
  FileSystem::Handle file_;
  bool committed_ = false;
};

}  // namespace

LevelOutcome saveLevel(Level& level, const std::string& name, Layout layout, FileSystem& files) {
  try {
    CapacityCheck check;
    describeLevel(check, level, layout);
  } catch (const WrongVersion&) {
    return {LevelResult::kWrongVersion, {}};
  } catch (const CapacityExcess& found) {
    return {LevelResult::kBeyondCapacity, found};
  }
  for (unsigned i = 0; i < level.roomCount; ++i)
    level.rooms[i].dataWords = dataWordsOf(level.rooms[i]);

  const FileSystem::Handle file = files.openReplacement(name);
  checkIo();
  ReplacementGuard guard(files, file);
  LevelWriter writer(files, file);
  describeLevel(writer, level, layout);
  writer.finish();
  files.syncToDisk(file);
  checkIo();
  files.close(file);
  checkIo();
  files.commitReplacement(file);
  checkIo();
  guard.committed();
  return {};
}

}  // namespace startset
