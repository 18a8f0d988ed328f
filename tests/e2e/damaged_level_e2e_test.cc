// Levels with one count changed at random: every run either succeeds and
// leaves a level that reads back, or ends with a refusal or a report, status
// 1 and the file unchanged; never a signal, never a byte on standard error.
#include <cstdio>
#include <random>
#include <regex>

#include "level/level.h"
#include "tests/e2e/end_to_end.h"

namespace startset::testing {
namespace {

// The fields of a built level that hold a count or a length, with their width
// in bytes: whatever stands between their mark and the next one.
struct CountField {
  std::string name;
  std::size_t offset;
  std::size_t width;
};

std::vector<CountField> countFields(const BuiltLevel& built) {
  static const std::regex count(".*( count|Count|Bytes|Sectors|dataWords)");
  std::vector<CountField> fields;
  for (std::size_t i = 0; i + 1 < built.marks.size(); ++i) {
    const BuiltLevel::Mark& mark = built.marks[i];
    if (!std::regex_match(mark.field, count)) continue;
    fields.push_back({mark.field, mark.offset, built.marks[i + 1].offset - mark.offset});
  }
  return fields;
}

// A value for a count: one at an edge of its type or of a capacity, or any.
std::uint32_t damagedCount(std::size_t width, std::mt19937& random) {
  static const std::uint32_t edges[] = {
      0,    1,    10,   11,     50,      51,     200,        201,         255,        256,
      1024, 2000, 2001, 0xFFFF, 0x10000, 203001, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  const std::uint32_t mask = width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  if (random() % 2 == 0) return edges[random() % std::size(edges)] & mask;
  return static_cast<std::uint32_t>(random()) & mask;
}

// The lines that may follow "Opening the file..." when a run ends at status 1.
const std::regex kRefusal(
    "Error Opening the file!\\.\r\nToo many [a-z ]+(in room [0-9]+)?: [0-9]+, the limit is "
    "[0-9]+\\.\r\n\r\n|" +
    reportPattern("EInOutError", "Read beyond end of file\\.") + "|" +
    reportPattern("EOutOfMemory", "Out of memory\\.") +
    "|Room 2 does not exist: [^\r\n]*\r\n|"
    "This level has no start item for Lara [^\r\n]*\r\n");

TEST_F(EndToEnd, ALevelWithACountChangedAtRandomIsRefusedOrReadsBack) {
  std::mt19937 random(4);
  LevelPtr record = newLevel();
  int written = 0, refused = 0;
  for (const bool tub : {false, true}) {
    LevelPlan plan = demoLevel();
    plan.tub = tub;
    const BuiltLevel built = buildLevel(plan);
    const std::vector<CountField> fields = countFields(built);
    ASSERT_GE(fields.size(), 57u);  // 10 in each of 3 rooms, 27 outside them
    const std::string name = tub ? "damaged.tub" : "damaged.phd";
    for (int i = 0; i < 200; ++i) {
      const CountField& field = fields[random() % fields.size()];
      const std::uint32_t value = damagedCount(field.width, random);
      SCOPED_TRACE(name + ": " + field.name + " set to " + std::to_string(value));
      std::string damaged = built.bytes;
      for (std::size_t b = 0; b < field.width; ++b)
        damaged[field.offset + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
      const std::string path = folder.write(name, damaged);

      const ToolRun result = run({path, "2", "3", "5"});  // no signal, nothing on standard error
      EXPECT_EQ(folder.names(), std::vector<std::string>{name});
      ASSERT_EQ(result.out.substr(0, (kBanner + kOpening).size()), kBanner + kOpening);
      const std::string rest = result.out.substr((kBanner + kOpening).size());
      if (result.status == 0) {
        ++written;
        EXPECT_EQ(rest, kDone);
        EXPECT_EQ(loadLevel(*record, path, layoutForName(path), systemFileSystem()).result,
                  LevelResult::kDone)
            << "the written level does not read back";
      } else {
        ++refused;
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(std::regex_match(rest, kRefusal)) << rest;
        EXPECT_TRUE(folder.read(name) == damaged);
      }
    }
    std::remove((folder / name).c_str());
  }
  std::printf("[          ] %d damaged levels written, %d refused\n", written, refused);
}

}  // namespace
}  // namespace startset::testing
