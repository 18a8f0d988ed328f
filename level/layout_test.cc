/*
 * Table-driven checks of how a file name selects the layout and how a room's counts give its
 * dataWords.
 */
#include "level/layout.h"

#include <gtest/gtest.h>

namespace startset {
namespace {

TEST(LayoutForName, TubOnlyForUpperOrLowerCaseExtensionAnywhereInThePath) {
  const struct {
    const char* name;
    Layout layout;
  } cases[] = {
      {"level2.phd", Layout::kStandard},
      {"LEVEL2.PHD", Layout::kStandard},
      {"level2.tub", Layout::kTub},
      {"LEVEL2.TUB", Layout::kTub},
      {"level2.Tub", Layout::kStandard},
      {"level2.tUB", Layout::kStandard},
      {"levels.tub/level2.phd", Layout::kTub},
      {"/home/a/OLD.TUB.d/x.phd", Layout::kTub},
      {"tub", Layout::kStandard},
      {".tu", Layout::kStandard},
      {"a.tubby", Layout::kTub},
  };
  for (const auto& c : cases) EXPECT_EQ(layoutForName(c.name), c.layout) << c.name;
}

TEST(DataWords, CountsTheFourGeometryCountsAndTheirArraysOnly) {
  const struct {
    std::uint16_t vertices, rectangles, triangles, sprites, portals, lights;
    std::uint32_t words;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 4},  {3, 1, 2, 1, 0, 0, 31},
      {3, 1, 2, 1, 9, 7, 31},  // portals and lights do not count
      {1, 0, 0, 0, 0, 0, 8},  {65535, 65535, 65535, 65535, 0, 0, 983029},
  };
  // Words are 16 bits. The four counts take 4 words, and each vertex adds 4, each rectangle 5,
  // each triangle 4 and each sprite 2: 4 + 3×4 + 1×5 + 2×4 + 1×2 = 31. The row of 65535s gives 4 +
  // 65535×15 = 983029, so the sum must be done in more than 16 bits.
  for (const auto& c : cases) {
    Room room{};
    room.vertexCount = c.vertices;
    room.rectangleCount = c.rectangles;
    room.triangleCount = c.triangles;
    room.spriteCount = c.sprites;
    room.portalCount = c.portals;
    room.lightCount = c.lights;
    EXPECT_EQ(dataWordsOf(room), c.words) << c.vertices << " " << c.rectangles;
  }
}

}  // namespace
}  // namespace startset
