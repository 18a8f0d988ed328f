// startset-rooms's text and plan at the edges of their layout rules, run as
// users run it: a line of exactly 80 columns stays whole, and the plan cuts
// out only empty distances of more than 16 tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/end_to_end.h"
#include "tests/room_geometry.h"

namespace startset::testing {
namespace {

class RoomsLayout : public EndToEnd {
 protected:
  void SetUp() override {
    SKIP_WHEN_PREFIXED("startset-rooms is checked under Wine by its own script");
  }
};

std::vector<std::string> linesOf(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(out.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(RoomsLayout, AHeadingOfEightyColumnsStaysOnOneLine) {
  // The origin's numbers and the room's size set the heading's length.
  const struct {
    std::uint16_t rows, cols;
    std::vector<std::string> heading;
  } cases[] = {
      {9, 10, {"Room 1 (index 0): 9 rows x 10 cols, origin x -2048000000, z -1024000000, water."}},
      {10,
       10,
       {"Room 1 (index 0): 10 rows x 10 cols, origin x -2048000000, z -1024000000, water."}},
      {10,
       100,
       {"Room 1 (index 0): 10 rows x 100 cols, origin x -2048000000, z -1024000000,", "  water."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading[0]);
    // A cellar under it, reached through the ceiling of a wall tile: the
    // room has a way out, which keeps "closed" out of its heading.
    LevelPlan plan;
    plan.rooms = {walledRoom(-2000000, -1000000, c.rows, c.cols, 0, -16),
                  walledRoom(-2000000, -1000000, 4, 4, 16, 4)};
    tile(plan.rooms[0], 1, 3).roomAbove = 1;
    tile(plan.rooms[1], 1, 3).roomAbove = 0;
    plan.rooms[0].flags = 1;  // water
    folder.write("level.phd", buildLevel(plan).bytes);
    const ToolRun result = runRooms({"level.phd", "1"});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_GT(lines.size(), c.heading.size());
    for (std::size_t i = 0; i < c.heading.size(); ++i) EXPECT_EQ(lines[i], c.heading[i]);
    EXPECT_EQ(lines[c.heading.size()], "");
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST_F(RoomsLayout, ThePlanCutsOutOnlyGapsOfMoreThanSixteenTiles) {
  const struct {
    std::int32_t gapX, gapZ;  // empty tiles between the two rooms
    const char* cut;          // the break's title; "" for none
  } cases[] = {
      {0, 0, ""},
      {15, 0, ""},
      {16, 0, ""},
      {17, 0, "x skips 17408 units"},
      {40, 0, "x skips 40960 units"},
      {0, 16, ""},
      {0, 17, "z skips 17408 units"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gapX) + " x, " + std::to_string(c.gapZ) + " z");
    // Room 1: 4 × 4 tiles at the origin; room 2 the gap east or north of it.
    LevelPlan plan;
    plan.rooms = {
        walledRoom(0, 0, 4, 4, 0, -16),
        walledRoom(c.gapX == 0 ? 0 : 4 + c.gapX, c.gapZ == 0 ? 0 : 4 + c.gapZ, 4, 4, 0, -16)};
    folder.write("level.phd", buildLevel(plan).bytes);
    const ToolRun result = runRooms({"level.phd", "--svg", "plan.svg"});
    EXPECT_EQ(result.status, 0) << result.out;
    const std::string svg = folder.read("plan.svg");
    ASSERT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 200);
    const std::size_t breaks = svg.find(" skips ");
    if (*c.cut == '\0') {
      EXPECT_EQ(breaks, std::string::npos)
          << svg.substr(breaks == std::string::npos ? 0 : breaks, 80);
    } else {
      EXPECT_NE(svg.find(std::string("<title>") + c.cut + "</title>"), std::string::npos);
      EXPECT_EQ(svg.find(" skips ", breaks + 1), std::string::npos) << "one break only";
    }
  }
}

}  // namespace
}  // namespace startset::testing
