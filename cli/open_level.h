// The one way both programs open a level: the same refusals, in the same
// words, for a missing file, a folder, a device, FIFO or socket, too many
// links, another version, counts beyond capacity, and the hint for a level
// whose name gives the other layout.
#pragma once

#include <optional>
#include <string>

#include "cli/console.h"
#include "level/level.h"
#include "platform/file_system.h"

namespace startset {

// Why a level was not opened; kOpened when it was.
enum class LevelRefusal {
  kOpened,
  kNotFound,       // nothing, or a folder
  kNotRegular,     // a device, a FIFO or a socket: never opened
  kTooManyLinks,   // a loop of symbolic links, or too long a chain
  kWrongVersion,   // not a level of this game
  kBeyondCapacity  // a count the record cannot hold
};

struct OpenedLevel {
  LevelRefusal refusal = LevelRefusal::kOpened;
  Layout layout = Layout::kStandard;  // the layout the name gives
};

// Reads the level `name` into `level`, writing the refusal's lines, if any, to
// `console`. `progress` says "Opening the file..." once the file is found, as
// startset does. A read that fails raises EInOutError as any file operation
// does; when the file would read whole in the other layout, its note says so.
OpenedLevel openLevel(Level& level, const std::string& name, FileSystem& files, Console& console,
                      bool progress);

}  // namespace startset
