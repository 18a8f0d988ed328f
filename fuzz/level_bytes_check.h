// What must hold for any bytes handed to the level reader, whatever they are:
// the reader refuses them, ends with a read failure, or accepts them; an
// accepted level is written back as the same bytes, each room's dataWords
// recomputed, and those bytes read again to the same record. Shared by the
// fuzz target and the unit tests that keep its findings.
#pragma once

#include <string>

#include "level/layout.h"

namespace startset::testing {

enum class ReadOutcome { kLoaded, kWrongVersion, kBeyondCapacity, kReadBeyondEnd, kOutOfMemory };

struct LevelBytesVerdict {
  ReadOutcome outcome = ReadOutcome::kLoaded;
  std::string violation;  // what did not hold; empty when everything did
};

// Reads `bytes` as a level file of `layout` from an in-memory file system and
// checks the properties above. Failures other than those the reader foresees
// for a file in memory (read beyond end, out of memory) are not caught.
LevelBytesVerdict checkLevelBytes(const std::string& bytes, Layout layout);

const char* outcomeName(ReadOutcome outcome);

}  // namespace startset::testing
