// Writes the record back as a level file, through a temporary file that
// replaces the level only once it is complete and on disk.
#include <iterator>

#include "level/layout.h"
#include "level/level.h"
#include "platform/failure.h"
#include "platform/whole_file.h"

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
// file many at a time.
class LevelWriter : public ByteMover<LevelWriter> {
 public:
  explicit LevelWriter(WholeFile& file) : file_(file) {}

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
    file_.write(pieces_, used_);
    used_ = 0;
  }

 private:
  WholeFile& file_;
  std::size_t used_ = 0;
  FileSystem::Piece pieces_[4096];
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
  WholeFile out(files, file);
  LevelWriter writer(out);
  describeLevel(writer, level, layout);
  writer.finish();
  ioResult = out.commit();
  checkIo();
  return {};
}

}  // namespace startset
