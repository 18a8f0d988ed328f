// The name of the temporary file that is written beside a level and then
// renamed over it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace startset {

// The longest start of the level's name, in bytes of UTF-8, that a temporary
// name keeps: with the 22 characters added, the name stays within the 255
// bytes (Linux) or 255 UTF-16 units (Windows) of a folder entry.
constexpr std::size_t kTemporaryNameKeeps = 200;

// "<level name>.startset-<8 letters or digits>.tmp" for the file name
// `levelName` (no folder), its start cut to kTemporaryNameKeeps bytes at a
// character boundary. The eight characters come from the clock, the process
// and the attempt, so that runs and retries rarely pick the same name.
std::string temporaryName(std::string_view levelName, std::uint64_t processId, unsigned attempt);

}  // namespace startset
