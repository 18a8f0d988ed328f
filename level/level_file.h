// Reading a level file into the record and writing the record back as one.
#pragma once

#include <cstdint>
#include <string>

#include "level/level_record.h"
#include "platform/file_system.h"

namespace startset {

// The two layouts of a level file differ only in where the palette stands.
enum class Layout { kStandard, kTub };

// A name holding ".TUB" or ".tub" anywhere, folders included, means the TUB
// layout; the comparison is case-sensitive, so ".Tub" does not count.
Layout layoutForName(const std::string& name);

// A count of a file or record that the record cannot hold.
struct CapacityExcess {
  const char* chunk = "";   // the chunk's name in words, such as "vertices"
  unsigned roomNumber = 0;  // counted from 1; 0 for a chunk outside the rooms
  std::int64_t count = 0;
  std::int64_t limit = 0;
};

// What reading or writing a level came to. Every I/O failure is raised as
// EInOutError, never returned.
enum class LevelResult {
  kDone,
  kWrongVersion,    // the version field is not 32
  kBeyondCapacity,  // a count or block length the record cannot hold
};

struct LevelOutcome {
  LevelResult result = LevelResult::kDone;
  CapacityExcess excess;  // what did not fit, for kBeyondCapacity
};

// Reads the existing level file `name`, in `layout`, into `level`. A refused
// file leaves the record all zero. The file is closed on every path.
LevelOutcome loadLevel(Level& level, const std::string& name, Layout layout, FileSystem& files);

// True when the file `name` reads in `layout` without a refusal or a failure
// and ends exactly where the level ends: a test of the layout, which leaves
// no I/O code pending.
bool readsToItsEnd(const std::string& name, Layout layout, FileSystem& files);

// Writes `level` over the existing file `name` in `layout`, through a temporary
// file that replaces it only once complete and synced to disk. Recomputes each
// written room's dataWords. A refused record leaves every file untouched.
LevelOutcome saveLevel(Level& level, const std::string& name, Layout layout, FileSystem& files);

}  // namespace startset
