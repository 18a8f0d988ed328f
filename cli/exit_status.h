// The exit statuses of a run.
#pragma once

namespace startset {

enum class ExitStatus : int {
  kDone = 0,     // the level was written
  kFailed = 1,   // refused, not found, and every run-ending report
  kUsage = 2,    // too few arguments: the usage text
  kBadTile = 3,  // startset-rooms: the tile it checked is bad
};

}  // namespace startset
