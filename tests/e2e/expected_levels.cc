#include "tests/e2e/expected_levels.h"

#include "tests/level_builder.h"
#include "tests/moved_lara.h"

namespace startset::testing {

std::string demoBytes(bool tub) {
  LevelPlan plan = demoLevel();
  plan.tub = tub;
  return buildLevel(plan).bytes;
}

std::string demoWithLaraAt(int room, int row, int col, bool tub) {
  LevelPlan plan = demoLevel();
  plan.tub = tub;
  return buildLevel(withLaraAt(plan, room, row, col)).bytes;
}

}  // namespace startset::testing
