// What the tool needs of its process, apart from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The shells a command may be written for.
enum class Shell {
  kPosixSh,  // sh and its kin: bash, dash, zsh
  kCmd,      // cmd.exe
};

// The shell in which users of this system paste the commands the tools
// print: POSIX sh, or cmd.exe on Windows.
Shell nativeShell();

enum class OutputKind { kTerminal, kOther, kUnknown };

// What standard output is connected to; kUnknown when the system cannot tell.
OutputKind standardOutputKind();

// Writes all `size` bytes to standard output, storing an I/O code on failure.
void writeStandardOutput(const char* data, std::size_t size);

// True when standard error is a terminal (a console on Windows).
bool standardErrorIsTerminal();

// Writes `text` to standard error for the user watching it; a failure is
// passed over, as nothing depends on it.
void writeStandardErrorIgnoringFailure(std::string_view text);

}  // namespace startset
