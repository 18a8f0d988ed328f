// A level made by the level builder, read into a record as the tools read it.
#pragma once

#include <stdexcept>
#include <string>

#include "level/level.h"
#include "tests/level_builder.h"
#include "tests/memory_file_system.h"

namespace startset::testing {

inline LevelPtr loadedLevel(const LevelPlan& plan) {
  MemoryFileSystem files;
  const std::string name = plan.tub ? "level.tub" : "level.phd";
  files.files[name] = buildLevel(plan).bytes;
  LevelPtr level = newLevel();
  if (loadLevel(*level, name, plan.tub ? Layout::kTub : Layout::kStandard, files).result !=
      LevelResult::kDone)
    throw std::runtime_error("the level was refused");
  return level;
}

}  // namespace startset::testing
