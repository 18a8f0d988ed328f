#include "rooms/run_rooms.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "level/start_item.h"
#include "level/trunit.h"
#include "rooms/json_report.h"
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

struct Request {
  std::string level;
  std::vector<std::string> numbers;  // ROOM, or ROOM ROW COL, or X Z after --at
  bool at = false;
  bool json = false;
  std::optional<std::string> svg;  // the picture's file; "-" for standard output
};

std::optional<Request> parse(const std::vector<std::string>& arguments) {
  Request request;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--json") {
      request.json = true;
    } else if (word == "--at") {
      if (request.at || i + 2 >= arguments.size()) return std::nullopt;
      request.at = true;
      request.numbers = {arguments[i + 1], arguments[i + 2]};
      i += 2;
    } else if (word == "--svg") {
      if (request.svg || i + 1 >= arguments.size()) return std::nullopt;
      request.svg = arguments[++i];
    } else if (word.starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(word);
    }
  }
  if (positional.empty()) return std::nullopt;
  if (request.json && request.svg == "-") return std::nullopt;  // one document on the output
  request.level = positional[0];
  positional.erase(positional.begin());
  if (request.at) {
    if (!positional.empty()) return std::nullopt;
  } else {
    if (positional.size() != 0 && positional.size() != 1 && positional.size() != 3)
      return std::nullopt;
    request.numbers = positional;
  }
  return request;
}

void print(Console& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console.line(line);
}

// Writes the picture where the user asked for it: a new file of their
// choosing, never the level. False when the file cannot be written.
bool writePicture(const std::string& picture, const std::string& to, Console& console) {
  if (to == "-") {
    console.text(picture);
    return true;
  }
  const std::u8string name(to.begin(), to.end());  // names are UTF-8
  std::ofstream file(std::filesystem::path(name), std::ios::binary | std::ios::trunc);
  file.write(picture.data(), static_cast<std::streamsize>(picture.size()));
  file.close();
  if (file) return true;
  console.line("The picture could not be written to " + to + ".");
  return false;
}

}  // namespace

ExitStatus runRooms(const std::vector<std::string>& arguments, Console& console,
                    FileSystem& files) {
  const std::optional<Request> request = parse(arguments);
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
      if (request->svg && !writePicture(renderLevelSvg(survey), *request->svg, console))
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
  if (request->svg && !writePicture(renderRoomSvg(survey), *request->svg, console))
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
