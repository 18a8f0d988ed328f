#include "rooms/run_rooms.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/open_level.h"
#include "cli/page_in_browser.h"
#include "cli/report.h"
#include "level/level.h"
#include "level/start_item.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/process.h"
#include "rooms/html_page.h"
#include "rooms/json_report.h"
#include "rooms/notations.h"
#include "rooms/picture_file.h"
#include "rooms/refusal_codes.h"
#include "rooms/request.h"
#include "rooms/room_survey.h"
#include "rooms/run_pack.h"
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
    "       startset-rooms --pack PATH...       every level of files and folders: Lara's",
    "                                           start, its verdict and the level's tiles",
    "Options: --json       one JSON object for scripts",
    "         --svg FILE   also a picture: of the room, or the level's plan;",
    "                      FILE - puts the picture alone on standard output",
    "         --html FILE  also a page to choose a start: the plan, every room's",
    "                      map, each tile's verdict and startset command",
    "         --open       also the page, opened in the browser; written to a new",
    "                      temporary folder unless --html names its file",
    "Exit status: 0 done (a good or caution tile), 3 a bad tile, 2 usage, 1 refused.",
    "  With --pack: 0 every start good or caution, 3 a bad start, 1 a level that",
    "  cannot be read or a page not written, 2 usage.",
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

// The one question a request asks of the level.
enum class Question { kList, kRoom, kCheck, kAt };

Question questionOf(const Request& request) {
  if (request.at) return Question::kAt;
  if (request.numbers.empty()) return Question::kList;
  return request.numbers.size() == 1 ? Question::kRoom : Question::kCheck;
}

// The answer in the one view the run shows: JSON for scripts or text lines.
template <class Json, class Text>
void show(Console& out, bool json, const Json& asJson, const Text& asText) {
  if (json)
    out.text(asJson());
  else
    print(out, asText());
}

// What a run ended with: its status and, when it did not finish its work,
// the stable name of why, for the JSON error object.
struct Outcome {
  ExitStatus status;
  const char* error = nullptr;
};

// The run proper. Output goes to `out`; refusals, which --json turns into an
// error object, to `refusals` (the same console for text).
Outcome runRequest(const Request& request, Console& out, Console& refusals, FileSystem& files) {
  if (request.pack) {
    const PackRun run = runPack(request, out, refusals, files);
    return {run.status, run.error};
  }
  const std::string& name = request.level;
  LevelPtr level = newLevel();
  const OpenedLevel opened = openLevel(*level, name, files, refusals, /*progress=*/false);
  if (opened.refusal != LevelRefusal::kOpened)
    return {ExitStatus::kFailed, refusalCode(opened.refusal)};

  std::vector<std::int32_t> numbers;
  for (const std::string& text : request.numbers) numbers.push_back(convertNumber(text));
  const Question question = questionOf(request);
  const bool ofRoom = question == Question::kRoom || question == Question::kCheck;
  if (ofRoom && !hasRoom(*level, numbers[0])) {
    refusals.line(messages::noSuchRoom(numbers[0], level->roomCount));
    return {ExitStatus::kFailed, "noSuchRoom"};
  }
  const int room = ofRoom ? numbers[0] - 1 : 0;  // the user's number counts from 1
  // A check promises what startset would write: with no start item startset
  // refuses, and so does the check.
  if (question == Question::kCheck && findStartEntity(*level) == nullptr) {
    refusals.line(messages::kNoStartItem);
    return {ExitStatus::kFailed, "noStartItem"};
  }

  const Survey survey(*level, opened.layout);
  // The list and the plan share the level's summary, a room's map and its picture the room.
  std::optional<LevelSurvey> plan;
  // The page shows the whole level whatever else the run asks for; --open
  // writes it to a new temporary folder unless --html names its file.
  if (request.html || request.open) {
    const std::optional<std::string> page =
        request.html ? request.html : pageForBrowser(name, refusals);
    if (!page) return {ExitStatus::kFailed, "pageNotWritten"};
    LevelSurvey summary;
    if (!writePictureFile(renderLevelPage(survey, *level, name, summary), *page, name, files,
                          refusals))
      return {ExitStatus::kFailed, "pageNotWritten"};
    plan = std::move(summary);
    if (request.open && !showInBrowser(*page, refusals))
      return {ExitStatus::kFailed, "pageNotOpened"};
  }
  std::optional<RoomSurvey> map;
  const auto planOf = [&]() -> const LevelSurvey& {
    if (!plan) plan = survey.level();
    return *plan;
  };
  const auto mapOf = [&]() -> const RoomSurvey& {
    if (!map) map = survey.room(room);
    return *map;
  };
  if (request.svg) {
    const std::string picture = ofRoom ? renderRoomSvg(mapOf()) : renderLevelSvg(planOf());
    if (!writePicture(picture, *request.svg, name, files, out, refusals))
      return {ExitStatus::kFailed, "pictureNotWritten"};
  }
  const bool pictureOnly = request.svg == "-";
  switch (question) {
    case Question::kList:
      if (!pictureOnly)
        show(
            out, request.json, [&] { return levelJson(planOf()); },
            [&] { return levelText(planOf()); });
      break;
    case Question::kRoom:
      if (!pictureOnly)
        show(
            out, request.json, [&] { return roomJson(mapOf()); },
            [&] { return roomText(mapOf()); });
      break;
    case Question::kAt:
      if (!pictureOnly) {
        const auto hits = survey.at(numbers[0], numbers[1]);
        show(
            out, request.json, [&] { return positionJson(hits, numbers[0], numbers[1]); },
            [&] { return positionText(hits, numbers[0], numbers[1], name); });
      }
      break;
    case Question::kCheck: {
      const TileCheck tile = survey.check(room, numbers[1], numbers[2]);
      const Notations notations = landingNotations(*level, tile.landsIn);
      if (!pictureOnly)
        show(
            out, request.json, [&] { return checkJson(tile, notations); },
            [&] { return checkText(tile, name, notations); });
      if (tile.tile.verdict == Verdict::kBad) return {ExitStatus::kBadTile};
      break;
    }
  }
  return {ExitStatus::kDone};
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
