// Text handed over in hexadecimal, so that no argument splitting on the way
// (Wine's, the C runtime's) can change a single character of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace startset::testing {

// The bytes that pairs of hexadecimal digits stand for; nothing when `hex`
// has an odd length or a character that is not a digit.
std::optional<std::string> bytesFromHex(std::string_view hex);

// The UTF-16 text of hexadecimal UTF-8; nothing when either step fails.
std::optional<std::wstring> wideFromHexUtf8(std::string_view hex);

}  // namespace startset::testing
