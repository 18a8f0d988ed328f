#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/trunit.h"
#include "platform/compiler.h"
#include "platform/failure.h"

namespace startset {
namespace {

void releaseBlocks(Level& level) {
  std::free(level.textiles);
  std::free(level.samples);
  level.textiles = nullptr;
  level.samples = nullptr;
}

}  // namespace

void LevelDeleter::operator()(Level* level) const {
  if (level == nullptr) return;
  releaseBlocks(*level);
  std::free(level);
}

STARTSET_NOINLINE LevelPtr newLevel() {
  // calloc hands back zeroed pages that the system maps only when touched,
  // so the parts of the record a level does not use cost nothing.
  void* block = std::calloc(1, sizeof(Level));
  if (block == nullptr) throw EOutOfMemory(STARTSET_RETURN_ADDRESS());
  return LevelPtr(static_cast<Level*>(block));
}

void clearLevel(Level& level) {
  releaseBlocks(level);
  std::memset(&level, 0, sizeof level);
}

std::string describeExcess(const CapacityExcess& excess) {
  char line[256];
  if (excess.roomNumber != 0) {
    std::snprintf(line, sizeof line, "Too many %s in room %u: %lld, the limit is %lld.",
                  excess.chunk, excess.roomNumber, static_cast<long long>(excess.count),
                  static_cast<long long>(excess.limit));
  } else {
    std::snprintf(line, sizeof line, "Too many %s: %lld, the limit is %lld.", excess.chunk,
                  static_cast<long long>(excess.count), static_cast<long long>(excess.limit));
  }
  return line;
}

}  // namespace startset
