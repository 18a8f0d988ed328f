// The levels the fuzzer starts from: small levels of several shapes, made by
// the level builder, small enough that mutations land on counts more often
// than on opaque bytes.
#pragma once

#include <string>
#include <vector>

#include "tests/level_builder.h"

namespace startset::testing {

struct SeedLevel {
  std::string name;  // a file name whose extension gives the layout
  LevelPlan plan;
};

// Each shape in both layouts.
std::vector<SeedLevel> seedLevels();

}  // namespace startset::testing
