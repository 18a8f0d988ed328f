// libFuzzer target on the room survey and its views: a level the reader
// accepts, whatever its floor data, statics and items say, is surveyed and
// shown as text, JSON and pictures without a read outside the record, and
// every picture keeps its bounds. The work per input is bounded: the level's
// list and plan, then two rooms and four tiles of each, chosen by the input,
// so that a level of many rooms costs little more than a small one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/picture_check.h"
#include "level/level.h"
#include "platform/failure.h"
#include "rooms/json_report.h"
#include "rooms/notations.h"
#include "rooms/room_survey.h"
#include "rooms/svg.h"
#include "rooms/text_report.h"
#include "rooms/view3d_data.h"
#include "tests/memory_file_system.h"

namespace {

using namespace startset;

// Stops the run when a picture breaks its bounds or is not well-formed.
void checkPicture(const std::string& svg, const char* what) {
  const std::string violation = testing::pictureViolation(svg);
  if (violation.empty()) return;
  std::fprintf(stderr, "level_survey_fuzzer: %s: %s\n", what, violation.c_str());
  std::abort();
}

// One record for the whole run: the reader clears it before each level.
Level& record() {
  static LevelPtr level = newLevel();
  return *level;
}

// A number from the input's last bytes, so that the rooms and tiles looked
// at follow the input and a finding replays.
std::uint32_t choice(const std::uint8_t* data, std::size_t size, std::size_t back) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && back + i < size; ++i)
    value |= std::uint32_t{data[size - 1 - back - i]} << (8 * i);
  return value;
}

void surveyRoomAndTiles(const Survey& survey, const RoomSummary& room, std::uint32_t pick,
                        const std::string& name) {
  const RoomSurvey tiles = survey.room(room.index);
  roomText(tiles);
  roomJson(tiles);
  checkPicture(renderRoomSvg(tiles), "a room picture");
  // Four of the corner tiles and the places just outside them.
  const std::int32_t rows[] = {0, 1, room.rows, room.rows + 1};
  const std::int32_t cols[] = {0, 1, room.cols, room.cols + 1};
  for (int i = 0; i < 4; ++i, pick >>= 4) {
    const TileCheck check = survey.check(room.index, rows[pick & 3], cols[(pick >> 2) & 3]);
    const Notations notations = landingNotations(record(), check.landsIn);
    checkText(check, name, notations);
    checkJson(check, notations);
  }
}

}  // namespace

extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing::MemoryFileSystem files;
  Level& level = record();
  for (const Layout layout : {Layout::kStandard, Layout::kTub}) {
    const std::string name = layout == Layout::kTub ? "level.tub" : "level.phd";
    files.files = {{name, bytes}};
    try {
      if (loadLevel(level, name, layout, files).result != LevelResult::kDone) continue;
    } catch (const EInOutError&) {
      ioResult = 0;
      continue;
    } catch (const EOutOfMemory&) {
      continue;
    }
    const Survey survey(level, layout);
    const LevelSurvey plan = survey.level();
    levelText(plan);
    levelJson(plan);
    checkPicture(renderLevelSvg(plan), "the plan");
    if (!plan.rooms.empty()) {
      const std::size_t count = plan.rooms.size();
      surveyRoomAndTiles(survey, plan.rooms[choice(data, size, 0) % count], choice(data, size, 4),
                         name);
      surveyRoomAndTiles(survey, plan.rooms[count - 1], choice(data, size, 8), name);
    }
    survey.at(static_cast<std::int32_t>(choice(data, size, 12)),
              static_cast<std::int32_t>(choice(data, size, 16)));
    // The page's 3-D data: every room's mesh, texture, static and floor.
    std::size_t viewBytes = 0;
    writeViewData(level, [&viewBytes](std::string_view piece) { viewBytes += piece.size(); });
    return 0;  // a level that reads in one layout is surveyed once
  }
  return 0;
}
