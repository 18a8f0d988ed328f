#include "fuzz/level_bytes_check.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

#include "fuzz/pages_in_use.h"
#include "level/level.h"
#include "platform/failure.h"
#include "platform/memory.h"
#include "tests/level_builder.h"
#include "tests/memory_file_system.h"

namespace startset::testing {
namespace {

// A record like newLevel's, on ordinary pages: the checks below look only at
// the pages a record uses, and on large pages even a tiny level uses
// megabytes, each to be cleared and compared on every input.
LevelPtr newCheckedLevel() {
  void* block = reserveZeroedBlock(sizeof(Level), PageSize::kOrdinary);
  if (block == nullptr) throw std::bad_alloc();
  return LevelPtr(static_cast<Level*>(block));
}

// Two records of about 10 MB each, kept for the whole process: one for the
// first read, one for the read of what was written.
Level& firstRecord() {
  static LevelPtr level = newCheckedLevel();
  return *level;
}
Level& secondRecord() {
  static LevelPtr level = newCheckedLevel();
  return *level;
}

bool sameBytes(const void* a, const void* b, std::size_t size) {
  return size == 0 || std::memcmp(a, b, size) == 0;
}

// The records agree in every byte apart from the two block pointers, and the
// blocks agree in their contents. Pages that neither record uses hold zeros
// in both.
bool sameRecord(Level& a, Level& b) {
  // The pointers differ from one read to the next: compared as null.
  std::uint8_t* const blocks[4] = {a.textiles, a.samples, b.textiles, b.samples};
  a.textiles = a.samples = b.textiles = b.samples = nullptr;
  const auto* x = reinterpret_cast<const char*>(&a);
  const auto* y = reinterpret_cast<const char*>(&b);
  bool same = true;
  for (const ByteRange& range : unionOf(rangesInUse(&a, sizeof a), rangesInUse(&b, sizeof b)))
    same = same && sameBytes(x + range.offset, y + range.offset, range.length);
  a.textiles = blocks[0];
  a.samples = blocks[1];
  b.textiles = blocks[2];
  b.samples = blocks[3];
  return same && sameBytes(a.textiles, b.textiles, static_cast<std::uint32_t>(a.textileBytes)) &&
         sameBytes(a.samples, b.samples, a.sampleBytes);
}

// Compared a slice at a time with one small zero block that stays in the
// cache, and only where a page may hold anything else.
bool isAllZero(const Level& level) {
  static const char zero[64 * 1024] = {};
  const auto* bytes = reinterpret_cast<const char*>(&level);
  for (const ByteRange& range : rangesInUse(&level, sizeof level)) {
    for (std::size_t at = 0; at < range.length; at += sizeof zero) {
      const std::size_t slice = std::min(sizeof zero, range.length - at);
      if (std::memcmp(bytes + range.offset + at, zero, slice) != 0) return false;
    }
  }
  return true;
}

// A room's length in the file, added up from the format's field sizes
// rather than taken from the product's layout code.
std::size_t roomBytes(const Room& r) {
  return 16 + 4 + 2 + r.vertexCount * 8u + 2 + r.rectangleCount * 10u + 2 + r.triangleCount * 8u +
         2 + r.spriteCount * 4u + 2 + r.portalCount * 32u + 4 +
         std::size_t{r.zSectors} * r.xSectors * 8u + 2 + 2 + r.lightCount * 18u + 2 +
         r.roomStaticCount * 18u + 2 + 2;
}

// The word count the level builder gives a room of these geometry counts.
std::uint32_t expectedDataWords(const Room& r) {
  RoomPlan plan;
  plan.vertices = r.vertexCount;
  plan.rectangles = r.rectangleCount;
  plan.triangles = r.triangleCount;
  plan.sprites = r.spriteCount;
  return dataWordsFor(plan);
}

// What the writer must put in the file: the bytes that were read, with each
// room's dataWords replaced by the value its counts give.
std::string expectedWrite(const std::string& read, std::size_t length, const Level& level) {
  std::string expected = read.substr(0, length);
  std::size_t room = 2 + 4 + static_cast<std::uint32_t>(level.textileBytes) + 6 + 2;
  for (unsigned i = 0; i < level.roomCount; ++i) {
    const std::size_t dataWords = room + 16;
    if (dataWords + 4 > expected.size()) break;
    const std::uint32_t words = expectedDataWords(level.rooms[i]);
    for (int b = 0; b < 4; ++b)
      expected[dataWords + b] = static_cast<char>((words >> (8 * b)) & 0xFF);
    room += roomBytes(level.rooms[i]);
  }
  return expected;
}

std::string nameFor(Layout layout) { return layout == Layout::kTub ? "level.tub" : "level.phd"; }

// Reads the file, turning the failures a file in memory can bring into outcomes.
ReadOutcome read(Level& level, const std::string& name, Layout layout, MemoryFileSystem& files) {
  try {
    switch (loadLevel(level, name, layout, files).result) {
      case LevelResult::kDone:
        return ReadOutcome::kLoaded;
      case LevelResult::kWrongVersion:
        return ReadOutcome::kWrongVersion;
      case LevelResult::kBeyondCapacity:
        return ReadOutcome::kBeyondCapacity;
    }
    throw std::logic_error("loadLevel gave an unknown result");
  } catch (const EInOutError& failure) {
    if (failure.code() != kIoReadBeyondEnd) throw;
    return ReadOutcome::kReadBeyondEnd;
  } catch (const EOutOfMemory&) {
    return ReadOutcome::kOutOfMemory;
  }
}

std::string checkWriteBack(const std::string& bytes, const std::string& name, Layout layout,
                           MemoryFileSystem& files) {
  Level& level = firstRecord();
  if (saveLevel(level, name, layout, files).result != LevelResult::kDone)
    return "an accepted level was not saved";
  if (files.files.size() != 1) return "the save left another file beside the level";
  const std::string& written = files.files[name];
  if (written.size() > bytes.size()) return "the save wrote more bytes than were read";
  if (written != expectedWrite(bytes, written.size(), level))
    return "the saved bytes differ from the bytes read beyond each room's dataWords";
  Level& again = secondRecord();
  if (read(again, name, layout, files) != ReadOutcome::kLoaded)
    return "the saved level does not read again";
  if (!sameRecord(level, again)) return "the saved level reads to another record";
  return "";
}

}  // namespace

const char* outcomeName(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kLoaded:
      return "loaded";
    case ReadOutcome::kWrongVersion:
      return "wrong version";
    case ReadOutcome::kBeyondCapacity:
      return "beyond capacity";
    case ReadOutcome::kReadBeyondEnd:
      return "read beyond end";
    case ReadOutcome::kOutOfMemory:
      return "out of memory";
  }
  return "?";
}

LevelBytesVerdict checkLevelBytes(const std::string& bytes, Layout layout) {
  const std::string name = nameFor(layout);
  MemoryFileSystem files;
  files.files[name] = bytes;
  LevelBytesVerdict verdict;
  verdict.outcome = read(firstRecord(), name, layout, files);
  if (files.files.size() != 1 || files.files[name] != bytes) {
    verdict.violation = "reading changed the file system";
  } else if (verdict.outcome == ReadOutcome::kLoaded) {
    verdict.violation = checkWriteBack(bytes, name, layout, files);
  } else if ((verdict.outcome == ReadOutcome::kWrongVersion ||
              verdict.outcome == ReadOutcome::kBeyondCapacity) &&
             !isAllZero(firstRecord())) {
    verdict.violation = "a refused file left bytes in the record";
  }
  return verdict;
}

}  // namespace startset::testing
