#include "tests/e2e/expected_levels.h"

#include "tests/level_builder.h"

namespace startset::testing {

std::string demoBytes(bool tub) {
  LevelSpec spec = demoLevel();
  spec.tub = tub;
  return buildLevel(spec).bytes;
}

std::string demoWithLaraAt(int room, int row, int col, bool tub) {
  LevelSpec spec = demoLevel();
  spec.tub = tub;
  EntitySpec& lara = spec.entities[1];
  lara.room = static_cast<std::uint16_t>(room - 1);
  lara.x = spec.rooms[room - 1].x + (col - 1) * 1024;
  lara.z = spec.rooms[room - 1].z + (row - 1) * 1024;
  lara.y = 32000;
  lara.angle &= 0x00FF;
  lara.intensity = 0xFFFF;
  return buildLevel(spec).bytes;
}

}  // namespace startset::testing
