/*
 * Turns a run's paths into entries, surveys one level per entry and counts the outcomes for the
 * exit status. A folder that gives no level still becomes an entry with its problem, so
 * surveyPackLevel reports it as it does a level. Folder problems, refusals and raised failures all
 * end there as damage text with a damageCode, and PackSummary counts by that code first. ioResult
 * is shared with the platform code and is cleared after a folder that failed to list and after a
 * survey that finished or raised.
 */
#include "rooms/pack_survey.h"

#include <algorithm>
#include <new>

#include "cli/console.h"
#include "cli/messages.h"
#include "cli/open_level.h"
#include "platform/failure.h"
#include "platform/folders.h"
#include "rooms/refusal_codes.h"

namespace startset {
namespace {

// True for a name ending in .phd or .tub, in any case.
bool isLevelName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".phd" || end == ".tub";
}

// The lines a refusal collected, joined by spaces, with no empty one.
std::string joinedLines(const std::string& collected) {
  std::string text;
  std::size_t from = 0;
  while (from < collected.size()) {
    std::size_t end = collected.find('\n', from);
    if (end == std::string::npos) end = collected.size();
    // A blank line has end == from and adds nothing: "a\n\nb\n" becomes "a b".
    if (end > from) {
      if (!text.empty()) text += ' ';
      text.append(collected, from, end - from);
    }
    from = end + 1;
  }
  return text;
}

std::string failureText(const Failure& failure) {
  std::string text = messages::failureMessage(failure) + ".";
  if (!failure.note().empty()) text += " " + failure.note();
  return text;
}

std::optional<std::uint64_t> sizeOf(const std::string& name, FileSystem& files) {
  const FileSystem::Handle file = files.openForReading(name);
  checkIo();
  const std::uint64_t size = files.bytesLeft(file);
  files.close(file);
  checkIo();
  if (size == FileSystem::kUnknownLength) return std::nullopt;
  return size;
}

// Everything the report says of a level that was read.
void surveyRead(const Level& level, Layout layout, const std::string& name, FileSystem& files,
                PackLevel& pack, const WithLevel& withLevel) {
  pack.size = sizeOf(name, files);
  const Survey survey(level, layout);
  const LevelSurvey summary = survey.level();
  pack.lara = summary.lara;
  pack.rooms = static_cast<int>(summary.rooms.size());
  for (const RoomSummary& room : summary.rooms) {
    pack.goodTiles += room.goodTiles;
    // startTiles counts good and caution tiles together: 12 start tiles with 9 good leave 3 for
    // caution.
    pack.cautionTiles += room.startTiles - room.goodTiles;
  }
  // Her tile from her room's survey: its reasons and landing.
  if (pack.lara && pack.lara->zi && pack.lara->room < pack.rooms) {
    const RoomSurvey room = survey.room(pack.lara->room);
    if (const TileSurvey* start = room.at(*pack.lara->zi, *pack.lara->xi)) {
      pack.start = *start;
      pack.verdict = start->verdict;
      pack.notations = landingNotations(level, start->landing);
    }
  }
  // Called last, when pack is complete. What it raises reaches the handlers in surveyPackLevel,
  // which then drop all the figures gathered here.
  if (withLevel) withLevel(level, survey, summary, pack);
}

// The level a failure stopped: its name and layout, and the failure; nothing
// of what was read before it.
PackLevel damaged(const PackLevel& level, const Failure& failure) {
  PackLevel stopped;
  stopped.name = level.name;
  stopped.layout = level.layout;
  stopped.damage = failureText(failure);
  stopped.damageCode = failureCode(failure);
  return stopped;
}

}  // namespace

std::vector<PackEntry> packEntries(const std::vector<std::string>& paths, FileSystem& files) {
  std::vector<PackEntry> entries;
  for (const std::string& path : paths) {
    // Folders are looked for only among names that kindOf calls missing, so a file is taken here
    // without a test of its ending.
    if (files.kindOf(path) != FileSystem::Kind::kMissing) {
      entries.push_back({path});
      continue;
    }
    FolderListing listing = listFolder(path);
    if (listing.result == FolderListing::Result::kNotAFolder) {
      entries.push_back({path});  // opening it says it is not there
      continue;
    }
    if (listing.result == FolderListing::Result::kFailed) {
      // The code is copied into the entry before ioResult is cleared, since the message is only
      // made later, in surveyPackLevel.
      entries.push_back({path, "folderNotRead", ioResult});
      ioResult = 0;
      continue;
    }
    // Byte order compares character by character: LEVEL10.PHD comes before LEVEL2.PHD, and B.PHD
    // before a.phd.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    bool any = false;
    for (const FolderEntry& entry : listing.entries) {
      // A folder named like a level is not one; a name that leads nowhere
      // (a link whose file is gone) is, and is reported as not there.
      if (!isLevelName(entry.name)) continue;
      // A missing name is skipped unless listFolder says it is not a folder, so a folder that
      // cannot be listed is skipped too.
      if (files.kindOf(entry.path) == FileSystem::Kind::kMissing &&
          listFolder(entry.path).result != FolderListing::Result::kNotAFolder)
        continue;
      entries.push_back({entry.path});
      any = true;
    }
    if (!any) entries.push_back({path, "noLevel"});
  }
  return entries;
}

// Readability is tested first because a damaged level keeps the default verdict kBad and would
// otherwise count as a bad start.
void PackSummary::count(const PackLevel& level) {
  ++levels;
  if (!level.readable())
    ++unreadable;
  else if (level.verdict == Verdict::kGood)
    ++good;
  else if (level.verdict == Verdict::kCaution)
    ++caution;
  else
    ++bad;
}

// One unreadable level outweighs any number of bad ones, and a failed page gives kFailed even when
// every start is good.
ExitStatus PackSummary::status() const {
  if (unreadable > 0 || pageFailed) return ExitStatus::kFailed;
  if (bad > 0) return ExitStatus::kBadTile;
  return ExitStatus::kDone;
}

PackLevel surveyPackLevel(const PackEntry& entry, FileSystem& files, const WithLevel& withLevel) {
  PackLevel pack;
  pack.name = entry.name;
  if (entry.problem != nullptr) {
    pack.damageCode = entry.problem;
    pack.damage = entry.ioCode != 0 ? messages::folderNotRead(entry.name, entry.ioCode)
                                    : messages::noLevelInFolder(entry.name);
    return pack;
  }
  // A first layout from the name, so that a failure raised while opening still has one to report;
  // openLevel's answer replaces it.
  pack.layout = layoutForName(entry.name);
  LineCollector refusals;
  try {
    // Made inside the try, so that running out of memory for the level itself also becomes its
    // damage.
    LevelPtr level = newLevel();
    const OpenedLevel opened = openLevel(*level, entry.name, files, refusals, /*progress=*/false);
    pack.layout = opened.layout;
    if (opened.refusal != LevelRefusal::kOpened) {
      pack.damageCode = refusalCode(opened.refusal);
      pack.damage = joinedLines(refusals.collected);
      return pack;
    }
    surveyRead(*level, opened.layout, entry.name, files, pack, withLevel);
  } catch (const Failure& failure) {
    pack = damaged(pack, failure);
  } catch (const std::bad_alloc&) {
    // Wrapped as a Failure so that its text and code are made the same way as for the others.
    pack = damaged(pack, EOutOfMemory(0));
  }
  ioResult = 0;
  return pack;
}

}  // namespace startset
