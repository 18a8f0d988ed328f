// The last-resort report that ends a run after an unforeseen failure.
#pragma once

#include <cstddef>

#include "platform/failure.h"
#include "tool/console.h"

namespace startset {

constexpr int kFailureStatus = 1;

// The report's text, cut to 1,023 characters: "Exception <kind> in module
// <module> at <offset>.\n<message><period>", the offset being eight upper-case
// hexadecimal digits from the image's load address. Needs no heap.
// Returns the text's length.
std::size_t formatReport(const Failure& failure, const char* module, std::uintptr_t base,
                         char (&text)[1024]);

// Prints the report, then CR LF, and ends the process with status 1. A report
// that cannot be written is not reported again.
[[noreturn]] void reportFailure(const Failure& failure, Console& console);

}  // namespace startset
