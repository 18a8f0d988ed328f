// startset-rooms --pack: every level the paths name, surveyed one at a time
// and reported as it is done, then a summary; one level that cannot be read
// never stops the others.
#pragma once

#include "cli/console.h"
#include "cli/exit_status.h"
#include "platform/file_system.h"
#include "rooms/request.h"

namespace startset {

// Runs the pack of `request` (its `pack` set), writing the report to `out`
// and anything that stopped a page to `refusals`. The status is the
// summary's; kFailed also when the page could not be written.
ExitStatus runPack(const Request& request, Console& out, Console& refusals, FileSystem& files);

}  // namespace startset
