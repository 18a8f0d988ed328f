// The bundled demo level is exactly what the level builder makes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/level_builder.h"

namespace startset::testing {
namespace {

TEST(DemoLevel, IsTheBuildersDemoLevel) {
  std::ifstream file(STARTSET_DEMO_LEVEL, std::ios::binary);
  ASSERT_TRUE(file) << STARTSET_DEMO_LEVEL;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(bytes == buildLevel(demoLevel()).bytes)
      << "regenerate it with: make_level demo demo/demo.phd";
}

}  // namespace
}  // namespace startset::testing
