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
  // Until a level shows that it can fill them: clearing writes a few bytes
  // at the record's ends, which on large pages would zero 4 MB.
  static_cast<void>(choosePages(block, PageSize::kOrdinary));
  return LevelPtr(static_cast<Level*>(block));
}

void clearLevelFor(Level& level, std::uint64_t fileBytes) {
  // A level shorter than a large page fills none of the record's: each one it
  // touches would be zeroed whole for a few kilobytes (6 MB for the three
  // that a 92 KB level touches), where ordinary pages cost what it writes.
  const PageSize pages = fileBytes < kLargePageBytes ? PageSize::kOrdinary : PageSize::kLarge;
  // Pages written before the choice keep the pages they had until renewed.
  if (choosePages(&level, pages)) clearLevel(level);
}

void clearLevel(Level& level) {
  releaseBlocks(level);
  // In a record from newLevel this hands the written pages back rather than
  // writing 10 MB of zeros, so clearing a fresh record costs next to nothing.
  zeroMemory(&level, sizeof level);
}

}  // namespace startset
