#include "tool/run.h"

#include "cli/command_line.h"
#include "cli/messages.h"
#include "level/start_item.h"
#include "level/trunit.h"

namespace startset {

ExitStatus runTool(const std::vector<std::string>& arguments, Console& console, FileSystem& files) {
  LevelPtr level = newLevel();
  console.line(messages::kTitle);
  console.line(messages::kCredit);
  console.line("");
  if (arguments.size() < 4) {
    for (const char* line : messages::kUsage) console.line(line);
    return ExitStatus::kUsage;
  }

  const std::string& name = arguments[0];
  switch (files.kindOf(name)) {
    case FileSystem::Kind::kFile:
      break;
    case FileSystem::Kind::kMissing:
      console.line(messages::notFound(name));
      return ExitStatus::kFailed;
    case FileSystem::Kind::kOther:
      console.line(messages::notRegular(name));
      return ExitStatus::kFailed;
    case FileSystem::Kind::kTooManyLinks:
      console.line(messages::tooManyLinks(name));
      return ExitStatus::kFailed;
  }
  console.line(messages::kOpening);
  const Layout layout = layoutForName(name);
  // A level refused for a count or cut short may be whole in the other
  // layout: then its name is what is wrong, and the refusal says so.
  const Layout other = layout == Layout::kTub ? Layout::kStandard : Layout::kTub;
  LevelOutcome loaded;
  try {
    loaded = loadLevel(*level, name, layout, files);
  } catch (EInOutError& failure) {
    if (failure.code() == kIoReadBeyondEnd && readsToItsEnd(name, other, files))
      failure.setNote(messages::inOtherLayout(other));
    throw;
  }
  if (loaded.result != LevelResult::kDone) {
    console.line(messages::kCannotOpen);
    if (loaded.result == LevelResult::kBeyondCapacity) {
      console.line(messages::describeExcess(loaded.excess));
      if (readsToItsEnd(name, other, files)) console.line(messages::inOtherLayout(other));
    }
    console.line("");
    return ExitStatus::kFailed;
  }

  const std::int32_t roomNumber = convertNumber(arguments[1]);
  const std::int32_t tilerow = convertNumber(arguments[2]);
  const std::int32_t tilecol = convertNumber(arguments[3]);
  if (!hasRoom(*level, roomNumber)) {
    console.line(messages::noSuchRoom(roomNumber, level->roomCount));
    return ExitStatus::kFailed;
  }
  if (findStartEntity(*level) == nullptr) {
    console.line(messages::kNoStartItem);
    return ExitStatus::kFailed;
  }
  placeStart(*level, roomNumber, tilerow, tilecol);
  if (saveLevel(*level, name, layout, files).result != LevelResult::kDone) {
    console.line(messages::kCannotWrite);
    return ExitStatus::kFailed;
  }
  console.line(messages::kDone);
  return ExitStatus::kDone;
}

}  // namespace startset
