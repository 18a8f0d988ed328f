// A pack of levels: the level files a run's paths name, and what the pack
// report shows of each level, one level surveyed at a time. A level that
// cannot be read is one with damage, never the end of the pack.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "level/level.h"
#include "platform/file_system.h"
#include "rooms/notations.h"
#include "rooms/room_survey.h"

namespace startset {

// One name the pack holds: a level file, or a folder that gave none.
struct PackEntry {
  std::string name;
  const char* problem = nullptr;  // "noLevel" or "folderNotRead" for a folder; else null
  int ioCode = 0;                 // why a folder could not be read
};

// The levels `paths` name, in order: a file as it is given (whatever its
// name), a folder as its .phd and .tub files (in any case; not those in its
// folders) in the byte order of their names, or as one entry with its problem
// when it has none or cannot be read.
std::vector<PackEntry> packEntries(const std::vector<std::string>& paths, FileSystem& files);

// One level as the pack report shows it.
struct PackLevel {
  std::string name;
  // Why it cannot be read, in the words of the single-level run, and the
  // stable code of the JSON error object; both empty when it was read.
  std::string damage;
  std::string damageCode;
  Layout layout = Layout::kStandard;
  std::optional<std::uint64_t> size;  // bytes; none when the system cannot tell
  int rooms = 0;
  int goodTiles = 0;
  int cautionTiles = 0;
  std::optional<LaraPlace> lara;  // none when the level has no start item
  // The tile she starts on now, as a start written there; none when her item
  // lies on no tile of her room.
  std::optional<TileSurvey> start;
  Notations notations;              // of the tile she lands on from there
  Verdict verdict = Verdict::kBad;  // the start's; bad with no tile to start on

  bool readable() const { return damageCode.empty(); }
};

// The pack's levels counted by their verdict, and the run's exit status:
// kFailed when a level cannot be read or the page was not written, else
// kBadTile when a start is bad, else kDone.
struct PackSummary {
  int levels = 0;
  int good = 0;
  int caution = 0;
  int bad = 0;
  int unreadable = 0;
  bool pageFailed = false;

  void count(const PackLevel& level);
  ExitStatus status() const;
};

// The files of the pack's page, when one is asked for: the page, the folder
// of the levels' own pages beside it, and why they were not all written.
struct PackPageFiles {
  std::string page;
  std::string levels;
  std::string error;  // empty when written
};

// What the pack does beside the report with a level that was read, while it
// is in memory, such as writing its page. It reports its own failures: what
// it raises is taken for the level's damage.
using WithLevel =
    std::function<void(const Level&, const Survey&, const LevelSurvey&, const PackLevel&)>;

// Surveys the level `entry`; every fault of the level or of its reading is
// its damage, and nothing is raised.
PackLevel surveyPackLevel(const PackEntry& entry, FileSystem& files, const WithLevel& withLevel);

}  // namespace startset
