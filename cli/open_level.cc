/*
 * Loads a level by name and tells the user why when it cannot be used. The kind of file is checked
 * first, then the name decides the layout, and loadLevel reads the level in it. Refusals are
 * printed here and returned in the result, while I/O failures go on to the caller as exceptions.
 * When a level is too big or ends early, it is also tried in the other layout, to add a hint about
 * its name.
 */
#include "cli/open_level.h"

#include "cli/messages.h"
#include "platform/failure.h"

namespace startset {
namespace {

Layout otherThan(Layout layout) {
  return layout == Layout::kTub ? Layout::kStandard : Layout::kTub;
}

}  // namespace

OpenedLevel openLevel(Level& level, const std::string& name, FileSystem& files, Console& console,
                      bool progress) {
  OpenedLevel opened;
  // These refusals come before any attempt to load, and the opening line is not printed for them.
  switch (files.kindOf(name)) {
    case FileSystem::Kind::kFile:
      break;
    case FileSystem::Kind::kMissing:
      console.line(messages::notFound(name));
      opened.refusal = LevelRefusal::kNotFound;
      return opened;
    case FileSystem::Kind::kOther:
      console.line(messages::notRegular(name));
      opened.refusal = LevelRefusal::kNotRegular;
      return opened;
    case FileSystem::Kind::kTooManyLinks:
      console.line(messages::tooManyLinks(name));
      opened.refusal = LevelRefusal::kTooManyLinks;
      return opened;
  }
  // The flag silences only this line; refusals are printed either way.
  if (progress) console.line(messages::kOpening);
  opened.layout = layoutForName(name);
  // A level refused for a count or cut short may be whole in the other
  // layout: then its name is what is wrong, and the refusal says so.
  const Layout other = otherThan(opened.layout);
  LevelOutcome loaded;
  try {
    loaded = loadLevel(level, name, opened.layout, files);
  } catch (EInOutError& failure) {
    // The other layout is tried only when the data ran out, since other I/O errors say nothing
    // about the layout.
    if (failure.code() == kIoReadBeyondEnd && readsToItsEnd(name, other, files))
      failure.setNote(messages::inOtherLayout(other));
    // Rethrows the same object, caught by reference, so the note set above travels with it.
    throw;
  }
  if (loaded.result == LevelResult::kDone) return opened;
  console.line(messages::kCannotOpen);
  if (loaded.result == LevelResult::kBeyondCapacity) {
    opened.refusal = LevelRefusal::kBeyondCapacity;
    console.line(messages::describeExcess(loaded.excess));
    // The hint follows the excess line, because the count may be too high only through reading the
    // file in the wrong layout.
    if (readsToItsEnd(name, other, files)) console.line(messages::inOtherLayout(other));
  } else {
    opened.refusal = LevelRefusal::kWrongVersion;
  }
  console.line("");
  return opened;
}

}  // namespace startset
