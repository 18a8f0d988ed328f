// libFuzzer target: any bytes, read as a level of either layout, must be
// refused cleanly or accepted and written back unchanged; the room survey of
// an accepted level must stay inside the record whatever its floor data says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/level_bytes_check.h"
#include "fuzz/picture_check.h"
#include "level/level.h"
#include "rooms/json_report.h"
#include "rooms/room_survey.h"
#include "rooms/svg.h"
#include "rooms/text_report.h"
#include "tests/memory_file_system.h"

namespace {

// Stops the run when a picture breaks its bounds or is not well-formed.
void checkPicture(const std::string& svg, const char* what) {
  const std::string violation = startset::testing::pictureViolation(svg);
  if (violation.empty()) return;
  std::fprintf(stderr, "level_reader_fuzzer: %s: %s\n", what, violation.c_str());
  std::abort();
}

// Surveys every room, checks its corner tiles and the places just outside,
// and renders it all, as startset-rooms would, pictures included.
void surveyLevel(const std::string& bytes, startset::Layout layout) {
  using namespace startset;
  testing::MemoryFileSystem files;
  const std::string name = layout == Layout::kTub ? "level.tub" : "level.phd";
  files.files[name] = bytes;
  LevelPtr level = newLevel();
  if (loadLevel(*level, name, layout, files).result != LevelResult::kDone) return;
  const LevelSurvey survey = surveyLevel(*level, layout);
  levelText(survey);
  levelJson(survey);
  checkPicture(renderLevelSvg(survey), "the plan");
  for (const RoomSummary& room : survey.rooms) {
    const RoomSurvey tiles = surveyRoom(*level, room.index);
    roomText(tiles);
    roomJson(tiles);
    checkPicture(renderRoomSvg(tiles), "a room picture");
    for (const std::int32_t row : {0, 1, room.rows, room.rows + 1}) {
      for (const std::int32_t col : {0, 1, room.cols, room.cols + 1}) {
        const TileCheck check = checkTile(*level, room.index, row, col);
        checkText(check, name);
        checkJson(check);
      }
    }
  }
  roomsAt(*level, 0, 0);
}

}  // namespace

// A length field may ask for a block of up to 2 GB, which a small input can
// never fill. Under a cap the allocation fails and the reader ends with
// EOutOfMemory instead of mapping, poisoning and freeing gigabytes on every
// such input; inputs the reader accepts are far below the cap.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace startset;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const Layout layout : {Layout::kStandard, Layout::kTub}) {
    const testing::LevelBytesVerdict verdict = testing::checkLevelBytes(bytes, layout);
    if (!verdict.violation.empty()) {
      std::fprintf(stderr, "level_reader_fuzzer: %s layout, %s: %s\n",
                   layout == Layout::kTub ? "TUB" : "standard",
                   testing::outcomeName(verdict.outcome), verdict.violation.c_str());
      std::abort();
    }
    if (verdict.outcome == testing::ReadOutcome::kLoaded) surveyLevel(bytes, layout);
  }
  return 0;
}
