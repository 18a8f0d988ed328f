// The last-resort report that ends a run after an unforeseen failure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/console.h"
#include "cli/exit_status.h"
#include "platform/failure.h"

namespace startset {

// The report's text, cut to 1,023 characters: "Exception <kind> in module
// <module> at <offset>.\n<message><period>", the offset being eight upper-case
// hexadecimal digits from the image's load address. Returns the text's length.
std::size_t formatReport(const Failure& failure, const char* module, std::uintptr_t base,
                         char (&text)[1024]);

// Prints the report, then CR LF, and gives back the run's exit status. A
// report that cannot be written is not reported again.
ExitStatus reportFailure(const Failure& failure, Console& console);

}  // namespace startset
