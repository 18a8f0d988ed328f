/*
 * Moves the start item of a level to a given room and tile. The level is opened, checked and
 * changed in memory, and saving comes last, so a run refused earlier never reaches the save.
 * Expected refusals come back as a status.
 */
#include "tool/run.h"

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/open_level.h"
#include "level/level.h"
#include "level/start_item.h"

namespace startset {

ExitStatus runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files) {
  LevelPtr level = newLevel();
  console.line(messages::kTitle);
  console.line(messages::kCredit);
  console.line("");
  // Arguments past the fourth are ignored.
  if (arguments.size() < 4) {
    for (const char* line : messages::kUsage) console.line(line);
    return ExitStatus::kUsage;
  }

  const std::string& name = arguments[0];
  const OpenedLevel opened = openLevel(*level, name, files, console, /*progress=*/true);
  if (opened.refusal != LevelRefusal::kOpened) return ExitStatus::kFailed;

  // Converted only after the level has opened, so an unopened file ends the run before the numbers
  // count.
  const std::int32_t roomNumber = convertNumber(arguments[1]);
  const std::int32_t tilerow = convertNumber(arguments[2]);
  const std::int32_t tilecol = convertNumber(arguments[3]);
  if (!hasRoom(*level, roomNumber)) {
    console.line(messages::noSuchRoom(roomNumber, level->roomCount));
    return ExitStatus::kFailed;
  }
  // placeStart is reached only with an existing room and a start item.
  if (findStartEntity(*level) == nullptr) {
    console.line(messages::kNoStartItem);
    return ExitStatus::kFailed;
  }
  placeStart(*level, roomNumber, tilerow, tilecol);
  if (saveLevel(*level, name, opened.layout, files).result != LevelResult::kDone) {
    console.line(messages::kCannotWrite);
    return ExitStatus::kFailed;
  }
  console.line(messages::kDone);
  return ExitStatus::kDone;
}

}  // namespace startset
