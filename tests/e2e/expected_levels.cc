#include "tests/e2e/expected_levels.h"

#include "tests/level_builder.h"
#include "tests/moved_lara.h"

namespace startset::testing {

std::string demoBytes(bool tub) {
  LevelSpec spec = demoLevel();
  spec.tub = tub;
  return buildLevel(spec).bytes;
}

std::string demoWithLaraAt(int room, int row, int col, bool tub) {
  LevelSpec spec = demoLevel();
  spec.tub = tub;
  return buildLevel(withLaraAt(spec, room, row, col)).bytes;
}

}  // namespace startset::testing
