#include "level/level_record.h"

#include <cstdlib>

#include "platform/compiler.h"
#include "platform/failure.h"
#include "platform/memory.h"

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
  releaseZeroedBlock(level, sizeof(Level));
}

STARTSET_NOINLINE LevelPtr newLevel() {
  // The system maps a page of the record only when it is first written, so
  // the parts that a level does not use cost nothing. Large pages make the
  // pages a level does use far cheaper to supply, fill and write out.
  void* block = reserveZeroedBlock(sizeof(Level), PageSize::kLarge);
  if (block == nullptr) throw EOutOfMemory(STARTSET_RETURN_ADDRESS());
  return LevelPtr(static_cast<Level*>(block));
}

void clearLevel(Level& level) {
  releaseBlocks(level);
  // In a record from newLevel this hands the written pages back rather than
  // writing 10 MB of zeros, so clearing a fresh record costs next to nothing.
  zeroMemory(&level, sizeof level);
}

}  // namespace startset
