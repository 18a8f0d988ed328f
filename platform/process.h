// What the tool needs of its process, apart from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace startset {

// Run once before anything else: sets up the process so that failed writes
// come back as errors instead of signals.
void prepareProcess();

// The command line as one string, on systems that hand it over that way.
std::optional<std::string> rawCommandLine();

// The executable's file name, without its folder.
const char* executableName();

// The address at which the executable's image was loaded.
std::uintptr_t imageBase();

enum class OutputKind { kTerminal, kOther, kUnknown };

// What standard output is connected to; kUnknown when the system cannot tell.
OutputKind standardOutputKind();

// Writes all `size` bytes to standard output, storing an I/O code on failure.
void writeStandardOutput(const char* data, std::size_t size);

}  // namespace startset
