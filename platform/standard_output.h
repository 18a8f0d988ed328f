// The system's part of writing to standard output; the loop that writes a
// whole text, in standard_output.cc, is the same on every system.
#pragma once

#include <cstddef>

namespace startset {

// Writes some of the `size` (> 0) bytes at `data` to standard output and
// sets `put` to how many, 0 when the output takes no more. False, with an
// I/O code stored, when the write fails.
bool writeSomeStandardOutput(const char* data, std::size_t size, std::size_t& put);

}  // namespace startset
