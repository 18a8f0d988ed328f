// The bundled demo level is exactly what the level builder makes.
#include <gtest/gtest.h>

#include <cstdint>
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

std::uint32_t word32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The game reads a 32-bit version, a 32-bit page count, the pages of 65,536
// bytes, a 32-bit field and the room count: the demo must read so too.
TEST(DemoLevel, ReadsAsTheGameReadsItsHeader) {
  std::ifstream file(STARTSET_DEMO_LEVEL, std::ios::binary);
  ASSERT_TRUE(file) << STARTSET_DEMO_LEVEL;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 65536u + 14u);
  EXPECT_EQ(word32(bytes, 0), 32u);
  const std::uint32_t pages = word32(bytes, 4);
  EXPECT_EQ(pages, 1u);
  const std::size_t rooms = 8 + std::size_t{pages} * 65536 + 4;
  ASSERT_LT(rooms + 2, bytes.size());
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[rooms]) | static_cast<std::uint8_t>(bytes[rooms + 1])
                                                          << 8,
            static_cast<int>(demoLevel().rooms.size()));
}

}  // namespace
}  // namespace startset::testing
