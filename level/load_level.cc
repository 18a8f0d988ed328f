// Reads a level file into the record, front to back in one pass.
#include <algorithm>
#include <cstring>

#include "level/layout.h"
#include "level/level.h"
#include "platform/failure.h"

namespace startset {
namespace {

// Moves the file's bytes straight into their places in the record. Small
// fields come through a buffer so that a level takes few system calls; large
// chunks are read directly into place.
class LevelReader : public ByteMover<LevelReader> {
 public:
  LevelReader(FileSystem& files, FileSystem::Handle file) : files_(files), file_(file) {}

  template <class Length>
  void heapBlock(const char* chunk, Length& length, std::uint8_t*& block) {
    field(length);
    // A length with its top bit set cannot be given a block.
    const auto bytes = static_cast<std::uint32_t>(length);
    limit(chunk, 0, bytes, INT32_MAX);
    // A chunk longer than the rest of the file ends the read as the read
    // itself would, before its memory is asked for: a short file may claim
    // gigabytes.
    if (bytes > bytesLeft()) endedEarly();
    block = static_cast<std::uint8_t*>(requestBlock(bytes));
    move(block, bytes);
  }

  // The bytes still to be read: those in the buffer and those in the file.
  std::uint64_t bytesLeft() {
    const std::uint64_t inFile = files_.bytesLeft(file_);
    return inFile == FileSystem::kUnknownLength ? inFile : inFile + (end_ - next_);
  }

  // True when every byte of the file has been read.
  bool atEnd() {
    if (next_ < end_) return false;
    std::uint8_t more = 0;
    const std::size_t got = files_.read(file_, &more, 1);
    checkIo();
    return got == 0;
  }

  // Reads exactly `size` bytes, or the run ends with "Read beyond end of file".
  void move(void* data, std::size_t size) {
    auto* out = static_cast<std::uint8_t*>(data);
    const std::size_t buffered = std::min(size, end_ - next_);
    if (buffered > 0) std::memcpy(out, buffer_ + next_, buffered);
    next_ += buffered;
    out += buffered;
    size -= buffered;
    if (size == 0) return;

    if (size >= sizeof buffer_) {
      const std::size_t got = files_.read(file_, out, size);
      checkIo();
      if (got < size) endedEarly();
      return;
    }
    end_ = files_.read(file_, buffer_, sizeof buffer_);
    next_ = 0;
    checkIo();
    if (end_ < size) endedEarly();
    std::memcpy(out, buffer_, size);
    next_ = size;
  }

 private:
  static void endedEarly() {
    ioResult = kIoReadBeyondEnd;
    checkIo();
  }

  FileSystem& files_;
  FileSystem::Handle file_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint8_t buffer_[64 * 1024];
};

// The level file open for reading. It closes itself when the read ends early
// by a failure or a refusal; a close that fails then is not reported, as
// another failure or a refusal already ends the read.
class FileForReading {
 public:
  FileForReading(FileSystem& files, const std::string& name)
      : files_(files), handle_(files.openForReading(name)) {
    checkIo();
  }
  ~FileForReading() {
    if (handle_ == FileSystem::kNoFile) return;
    const int pending = ioResult;
    files_.close(handle_);
    ioResult = pending;
  }
  FileForReading(const FileForReading&) = delete;
  FileForReading& operator=(const FileForReading&) = delete;

  FileSystem::Handle handle() const { return handle_; }

  // Closes the file after a complete read; a failure here is raised.
  void close() {
    const FileSystem::Handle handle = handle_;
    handle_ = FileSystem::kNoFile;
    files_.close(handle);
    checkIo();
  }

 private:
  FileSystem& files_;
  FileSystem::Handle handle_;
};

}  // namespace

LevelOutcome loadLevel(Level& level, const std::string& name, Layout layout, FileSystem& files) {
  clearLevel(level);
  FileForReading file(files, name);
  clearLevelFor(level, files.bytesLeft(file.handle()));
  LevelOutcome outcome;
  try {
    LevelReader reader(files, file.handle());
    describeLevel(reader, level, layout);
  } catch (const WrongVersion&) {
    outcome.result = LevelResult::kWrongVersion;
  } catch (const CapacityExcess& found) {
    outcome = {LevelResult::kBeyondCapacity, found};
  }
  file.close();
  if (outcome.result != LevelResult::kDone) clearLevel(level);
  return outcome;
}

bool readsToItsEnd(const std::string& name, Layout layout, FileSystem& files) {
  // Whatever stops the reading only means that the file is not such a level.
  try {
    const LevelPtr level = newLevel();
    FileForReading file(files, name);
    LevelReader reader(files, file.handle());
    describeLevel(reader, *level, layout);
    const bool atEnd = reader.atEnd();
    file.close();
    return atEnd;
  } catch (...) {
    ioResult = 0;
    return false;
  }
}

}  // namespace startset
