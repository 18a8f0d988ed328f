// Names are UTF-8 inside the program and UTF-16 at the Windows API; these
// convert at that boundary.
#pragma once

#include <string>
#include <string_view>

namespace startset {

// Bytes that are not valid UTF-8 become U+FFFD.
std::wstring toUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view utf16);

}  // namespace startset
