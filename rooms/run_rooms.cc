#include "rooms/run_rooms.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/open_level.h"
#include "cli/report.h"
#include "level/start_item.h"
#include "level/trunit.h"
#include "platform/failure.h"
#include "platform/process.h"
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
bool writePicture(const std::string& picture, const std::string& to, Console& console,
                  Console& refusals) {
  if (to == "-") {
    console.text(picture);
    return true;
  }
  const std::u8string name(to.begin(), to.end());  // names are UTF-8
  std::ofstream file(std::filesystem::path(name), std::ios::binary | std::ios::trunc);
  file.write(picture.data(), static_cast<std::streamsize>(picture.size()));
  file.close();
  if (file) return true;
  refusals.line("The picture could not be written to " + to + ".");
  return false;
}

// What a run ended with: its status and, when it did not finish its work,
// the stable name of why, for the JSON error object.
struct Outcome {
  ExitStatus status;
  const char* error = nullptr;
};

const char* refusalCode(LevelRefusal refusal) {
  switch (refusal) {
    case LevelRefusal::kNotFound:
      return "notFound";
    case LevelRefusal::kNotRegular:
      return "notRegular";
    case LevelRefusal::kTooManyLinks:
      return "tooManyLinks";
    case LevelRefusal::kWrongVersion:
      return "wrongVersion";
    case LevelRefusal::kBeyondCapacity:
      return "beyondCapacity";
    case LevelRefusal::kOpened:
      break;
  }
  return "opened";
}

const char* failureCode(const Failure& failure) {
  if (dynamic_cast<const EInOutError*>(&failure) != nullptr) return "ioError";
  if (dynamic_cast<const EConvertError*>(&failure) != nullptr) return "badNumber";
  return "outOfMemory";
}

// The run proper. Output goes to `out`; refusals, which --json turns into an
// error object, to `refusals` (the same console for text).
Outcome runRequest(const Request& request, Console& out, Console& refusals, FileSystem& files) {
  const std::string& name = request.level;
  LevelPtr level = newLevel();
  const OpenedLevel opened = openLevel(*level, name, files, refusals, /*progress=*/false);
  if (opened.refusal != LevelRefusal::kOpened)
    return {ExitStatus::kFailed, refusalCode(opened.refusal)};

  std::vector<std::int32_t> numbers;
  for (const std::string& text : request.numbers) numbers.push_back(convertNumber(text));

  const bool pictureOnly = request.svg == "-";
  if (request.at || numbers.empty()) {
    if (request.svg || numbers.empty()) {
      const LevelSurvey survey = surveyLevel(*level, opened.layout);
      if (request.svg && !writePicture(renderLevelSvg(survey), *request.svg, out, refusals))
        return {ExitStatus::kFailed, "pictureNotWritten"};
      if (numbers.empty() && !pictureOnly) {
        if (request.json)
          out.text(levelJson(survey));
        else
          print(out, levelText(survey));
      }
    }
    if (request.at && !pictureOnly) {
      const auto hits = roomsAt(*level, numbers[0], numbers[1]);
      if (request.json)
        out.text(positionJson(hits, numbers[0], numbers[1]));
      else
        print(out, positionText(hits, numbers[0], numbers[1], name));
    }
    return {ExitStatus::kDone};
  }
  if (!hasRoom(*level, numbers[0])) {
    refusals.line(messages::noSuchRoom(numbers[0], level->roomCount));
    return {ExitStatus::kFailed, "noSuchRoom"};
  }
  const int room = numbers[0] - 1;  // the user's number counts from 1
  const bool check = numbers.size() == 3;
  // A check promises what startset would write: with no start item startset
  // refuses, and so does the check.
  if (check && findStartEntity(*level) == nullptr) {
    refusals.line(messages::kNoStartItem);
    return {ExitStatus::kFailed, "noStartItem"};
  }
  const RoomSurvey survey = surveyRoom(*level, room);
  if (request.svg && !writePicture(renderRoomSvg(survey), *request.svg, out, refusals))
    return {ExitStatus::kFailed, "pictureNotWritten"};
  if (!check) {
    if (pictureOnly) return {ExitStatus::kDone};
    if (request.json)
      out.text(roomJson(survey));
    else
      print(out, roomText(survey));
    return {ExitStatus::kDone};
  }
  const TileCheck tile = checkTile(*level, room, numbers[1], numbers[2]);
  if (!pictureOnly) {
    if (request.json)
      out.text(checkJson(tile));
    else
      print(out, checkText(tile, name));
  }
  return {tile.tile.verdict == Verdict::kBad ? ExitStatus::kBadTile : ExitStatus::kDone};
}

// One JSON object on the output whatever happens: a refusal, the usage text
// or a run-ending report becomes {"error": {"code": ..., "text": ...}}.
ExitStatus runAsJson(const std::optional<Request>& request, Console& console, FileSystem& files) {
  LineCollector refusals;
  Outcome outcome{ExitStatus::kUsage, "usage"};
  if (request) {
    try {
      outcome = runRequest(*request, console, refusals, files);
    } catch (const Failure& failure) {
      reportFailure(failure, refusals);
      outcome = {ExitStatus::kFailed, failureCode(failure)};
    } catch (const std::bad_alloc&) {
      const EOutOfMemory failure(imageBase());
      reportFailure(failure, refusals);
      outcome = {ExitStatus::kFailed, failureCode(failure)};
    }
  } else {
    for (const char* line : kUsageLines) refusals.line(line);
  }
  if (outcome.error == nullptr) return outcome.status;
  std::string text = refusals.collected;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  console.text(errorJson(outcome.error, text));
  return outcome.status;
}

}  // namespace

ExitStatus runRooms(const std::vector<std::string>& arguments, Console& console,
                    FileSystem& files) {
  const std::optional<Request> request = parse(arguments);
  if (std::find(arguments.begin(), arguments.end(), std::string("--json")) != arguments.end())
    return runAsJson(request, console, files);
  if (!request) {
    for (const char* line : kUsageLines) console.line(line);
    return ExitStatus::kUsage;
  }
  return runRequest(*request, console, console, files).status;
}

}  // namespace startset
