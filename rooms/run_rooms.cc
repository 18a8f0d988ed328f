#include "rooms/run_rooms.h"

#include <optional>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "level/start_item.h"
#include "level/trunit.h"
#include "rooms/json_report.h"
#include "rooms/picture_file.h"
#include "rooms/request.h"
#include "rooms/room_survey.h"
#include "rooms/svg.h"
#include "rooms/text_report.h"

namespace startset {
namespace {

const char* const kUsageLines[] = {
    "Usage: startset-rooms LEVEL                every room, and where Lara starts now",
    "       startset-rooms LEVEL ROOM           a map of that room's floor",
    "       startset-rooms LEVEL ROOM ROW COL   check a tile: what startset would write",
    "                                           there and what the game does with it",
    "       startset-rooms LEVEL --at X Z       the rooms and tiles at world position X, Z",
    "Options: --json       one JSON object for scripts",
    "         --svg FILE   also a picture: of the room, or the level's plan;",
    "                      FILE - puts the picture alone on standard output",
    "Exit status: 0 done (a good or caution tile), 3 a bad tile, 2 usage, 1 refused.",
};

void print(Console& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console.line(line);
}

// Writes the picture where the user asked for it: standard output, or a file
// of their choosing that is never the level. False when it was not written.
bool writePicture(const std::string& picture, const std::string& to, const std::string& level,
                  FileSystem& files, Console& console) {
  if (to == "-") {
    console.text(picture);
    return true;
  }
  return writePictureFile(picture, to, level, files, console);
}

}  // namespace

ExitStatus runRooms(const std::vector<std::string>& arguments, Console& console,
                    FileSystem& files) {
  const std::optional<Request> request = parseRequest(arguments);
  if (!request) {
    for (const char* line : kUsageLines) console.line(line);
    return ExitStatus::kUsage;
  }
  const std::string& name = request->level;
  // Refused where startset refuses, with its lines, less its progress line.
  if (files.kindOf(name) != FileSystem::Kind::kFile) {
    console.line(messages::notFound(name));
    return ExitStatus::kFailed;
  }
  LevelPtr level = newLevel();
  const Layout layout = layoutForName(name);
  const LevelOutcome loaded = loadLevel(*level, name, layout, files);
  if (loaded.result != LevelResult::kDone) {
    console.line(messages::kCannotOpen);
    if (loaded.result == LevelResult::kBeyondCapacity)
      console.line(messages::describeExcess(loaded.excess));
    console.line("");
    return ExitStatus::kFailed;
  }

  std::vector<std::int32_t> numbers;
  for (const std::string& text : request->numbers) numbers.push_back(convertNumber(text));

  const bool pictureOnly = request->svg == "-";
  if (request->at || numbers.empty()) {
    if (request->svg || numbers.empty()) {
      const LevelSurvey survey = surveyLevel(*level, layout);
      if (request->svg &&
          !writePicture(renderLevelSvg(survey), *request->svg, name, files, console))
        return ExitStatus::kFailed;
      if (numbers.empty() && !pictureOnly) {
        if (request->json)
          console.text(levelJson(survey));
        else
          print(console, levelText(survey));
      }
    }
    if (request->at && !pictureOnly) {
      const auto hits = roomsAt(*level, numbers[0], numbers[1]);
      if (request->json)
        console.text(positionJson(hits, numbers[0], numbers[1]));
      else
        print(console, positionText(hits, numbers[0], numbers[1], name));
    }
    return ExitStatus::kDone;
  }
  const std::int32_t room = numbers[0];
  if (!hasRoom(*level, room)) {
    console.line(messages::noSuchRoom(room, level->roomCount));
    return ExitStatus::kFailed;
  }
  const RoomSurvey survey = surveyRoom(*level, room);
  if (request->svg && !writePicture(renderRoomSvg(survey), *request->svg, name, files, console))
    return ExitStatus::kFailed;
  if (numbers.size() == 1) {
    if (pictureOnly) return ExitStatus::kDone;
    if (request->json)
      console.text(roomJson(survey));
    else
      print(console, roomText(survey));
    return ExitStatus::kDone;
  }
  const TileCheck check = checkTile(*level, room, numbers[1], numbers[2]);
  if (!pictureOnly) {
    if (request->json)
      console.text(checkJson(check));
    else
      print(console, checkText(check, name));
  }
  return check.tile.verdict == Verdict::kBad ? ExitStatus::kBadTile : ExitStatus::kDone;
}

}  // namespace startset
