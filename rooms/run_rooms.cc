#include "rooms/run_rooms.h"

#include <algorithm>
#include <new>
#include <optional>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/open_level.h"
#include "cli/page_in_browser.h"
#include "cli/report.h"
#include "level/start_item.h"
#include "level/trunit.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/process.h"
#include "rooms/html_page.h"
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
    "         --html FILE  also a page to choose a start: the plan, every room's",
    "                      map, each tile's verdict and startset command",
    "         --open       also the page, opened in the browser; written to a new",
    "                      temporary folder unless --html names its file",
    "Exit status: 0 done (a good or caution tile), 3 a bad tile, 2 usage, 1 refused.",
};

void print(Console& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console.line(line);
}

// Writes the picture where the user asked for it: standard output, or a file
// of their choosing that is never the level. False when it was not written;
// why goes to `refusals`.
bool writePicture(const std::string& picture, const std::string& to, const std::string& level,
                  FileSystem& files, Console& console, Console& refusals) {
  if (to == "-") {
    console.text(picture);
    return true;
  }
  return writePictureFile(picture, to, level, files, refusals);
}

// The page of the whole level: every room surveyed once.
std::string levelPage(const Level& level, const LevelSurvey& survey, const std::string& name) {
  return renderHtmlPage(survey, surveyRooms(level), name, nativeShell());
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
  // The page shows the whole level whatever else the run asks for, once the
  // request is known to be good. Returns why it was not written or shown.
  const auto pageFailed = [&]() -> const char* {
    if (!request.html && !request.open) return nullptr;
    const std::optional<std::string> to =
        request.html ? request.html : pageForBrowser(name, refusals);
    if (!to) return "pageNotWritten";
    const LevelSurvey survey = surveyLevel(*level, opened.layout);
    if (!writePictureFile(levelPage(*level, survey, name), *to, name, files, refusals))
      return "pageNotWritten";
    return request.open && !showInBrowser(*to, refusals) ? "pageNotOpened" : nullptr;
  };
  if (request.at || numbers.empty()) {
    if (const char* error = pageFailed()) return {ExitStatus::kFailed, error};
    if (request.svg || numbers.empty()) {
      const LevelSurvey survey = surveyLevel(*level, opened.layout);
      if (request.svg &&
          !writePicture(renderLevelSvg(survey), *request.svg, name, files, out, refusals))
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
  if (const char* error = pageFailed()) return {ExitStatus::kFailed, error};
  const RoomSurvey survey = surveyRoom(*level, room);
  if (request.svg && !writePicture(renderRoomSvg(survey), *request.svg, name, files, out, refusals))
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

// Runs the command line `arguments` as given.
ExitStatus runArguments(const std::vector<std::string>& arguments, Console& console,
                        FileSystem& files) {
  const std::optional<Request> request = parseRequest(arguments);
  if (std::find(arguments.begin(), arguments.end(), std::string("--json")) != arguments.end())
    return runAsJson(request, console, files);
  if (!request) {
    for (const char* line : kUsageLines) console.line(line);
    return ExitStatus::kUsage;
  }
  return runRequest(*request, console, console, files).status;
}

}  // namespace

ExitStatus runRooms(const std::vector<std::string>& arguments, Console& console,
                    FileSystem& files) {
  if (!ownsItsConsole()) return runArguments(arguments, console, files);
  // Started from the desktop, as with a level dropped onto the program: the
  // level's page goes to the browser, and the console, which closes with the
  // program, stays until the user has read it.
  std::vector<std::string> asked = arguments;
  if (asked.size() == 1) asked.emplace_back("--open");
  const ExitStatus status = runArguments(asked, console, files);
  console.line(messages::kPressAKey);
  waitForKeyPress();
  return status;
}

}  // namespace startset
