#include "tool/run.h"

#include "level/trunit.h"
#include "tool/command_line.h"
#include "tool/place_start.h"

namespace startset {
namespace {

constexpr const char* kTitle = "STARTSET.EXE. Put Lara at a postion in a PHD/TUB level.";
constexpr const char* kCredit = "startset: made by the startset developers, free to use and share.";

void printUsage(Console& console) {
  console.line("Sintax: STARTSET infile.phd/tub  Room  tilerow tilecol ");
  console.line("");
  console.line("Example: STARTSET level2.phd 4 3 5");
  console.line("");
  console.line("Lara will start the level in the room #4 at tile 3,5 position.");
  console.line("");
}

void printLines(Console& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console.line(line);
}

}  // namespace

std::vector<std::string> notFoundLines(const std::string& name) {
  return {"File " + name + " Not Found!."};
}

std::vector<std::string> loadRefusedLines(std::uint8_t loaded, const CapacityExcess& excess) {
  std::vector<std::string> lines{"Error Opening the file!."};
  if (loaded == kBeyondCapacity) lines.push_back(describeExcess(excess));
  lines.push_back("");
  return lines;
}

std::string noSuchRoom(std::int32_t roomNumber, unsigned roomCount) {
  std::string line = "Room " + std::to_string(roomNumber) + " does not exist: ";
  if (roomCount == 0) return line + "this level has no rooms.";
  return line + "the rooms of this level are 1 to " + std::to_string(roomCount) + ".";
}

int runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files) {
  LevelPtr level = newLevel();
  console.line(kTitle);
  console.line(kCredit);
  console.line("");
  if (arguments.size() < 4) {
    printUsage(console);
    return kUsage;
  }

  const std::string& name = arguments[0];
  if (!files.isFile(name)) {
    printLines(console, notFoundLines(name));
    return kRefused;
  }
  console.line("Opening the file...");
  CapacityExcess excess;
  const std::uint8_t loaded = loadLevel(*level, name, files, &excess);
  if (loaded != kLoaded) {
    printLines(console, loadRefusedLines(loaded, excess));
    return kRefused;
  }

  const std::int32_t roomNumber = convertNumber(arguments[1]);
  const std::int32_t tilerow = convertNumber(arguments[2]);
  const std::int32_t tilecol = convertNumber(arguments[3]);
  if (!hasRoom(*level, roomNumber)) {
    console.line(noSuchRoom(roomNumber, level->roomCount));
    return kRefused;
  }
  if (findStartEntity(*level) == nullptr) {
    console.line("This level has no start item for Lara (no entity of type 0): nothing to move.");
    return kRefused;
  }
  placeStart(*level, roomNumber, tilerow, tilecol);
  if (saveLevel(*level, name, files) != kSaved) {
    console.line("The level could not be written.");
    return kRefused;
  }
  console.line("Done.");
  return kDone;
}

}  // namespace startset
