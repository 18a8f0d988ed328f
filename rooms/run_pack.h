// startset-rooms --pack: every level the paths name, surveyed one at a time
// and reported as it is done, then a summary; one level that cannot be read
// never stops the others.
#pragma once

#include "cli/console.h"
#include "cli/exit_status.h"
#include "platform/file_system.h"
#include "rooms/request.h"

namespace startset {

struct PackRun {
  ExitStatus status = ExitStatus::kDone;
  const char* error = nullptr;  // the JSON error's code when the run refused before any level
};

// Runs the pack of `request` (its `pack` set), writing the report to `out`
// and a refusal that comes before any level to `refusals`. The status is the
// summary's; kFailed also when the page could not be written.
PackRun runPack(const Request& request, Console& out, Console& refusals, FileSystem& files);

}  // namespace startset
