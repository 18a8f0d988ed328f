// The words of the command line and the numbers in them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace startset {

// What becomes of an empty argument.
enum class EmptyArguments {
  kDrop,  // as the one-string rules drop them: startset's fixed behaviour
  kKeep,  // kept, so that the run can refuse an empty value
};

// Splits a command line handed over as one string into the words that follow
// the program's own name. Separators are the characters 1 to 32; a double
// quote opens a stretch, up to the next quote or the end, in which separators
// are ordinary; quotes are dropped; touching stretches form one word. With
// kDrop, a pair of quotes at the start of a word is skipped with the
// separators after it; with kKeep, a word of nothing but quotes is an empty one.
std::vector<std::string> splitCommandLine(std::string_view line, EmptyArguments empty);

// The arguments as the system handed them over already split (program name
// excluded), with empty ones dropped as the one-string rules drop them.
std::vector<std::string> dropEmptyArguments(int count, const char* const* arguments);

// Converts a command-line number: leading spaces, then an optionally signed
// decimal, or a $, x, X, 0x or 0X hexadecimal bit pattern of up to 32 bits.
// Raises EConvertError with the whole text for anything else.
std::int32_t convertNumber(const std::string& text);

}  // namespace startset
