/*
 * Turns pairs of hexadecimal digits into bytes and, for wide text, decodes those bytes from UTF-8
 * in a second step, passing on a failure of either as an empty optional.
 */
#include "tests/e2e/win32/hex_text.h"

#include <windows.h>

namespace startset::testing {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> bytesFromHex(std::string_view hex) {
  // An even length also keeps hex[i + 1] within the text in the loop.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digitValue(hex[i]);
    const int low = digitValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "4a" gives 4 * 16 + 10 = 74, the letter J.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

std::optional<std::wstring> wideFromHexUtf8(std::string_view hex) {
  const std::optional<std::string> utf8 = bytesFromHex(hex);
  if (!utf8) return std::nullopt;
  // MultiByteToWideChar fails on a size of zero, so empty text is answered here as a success.
  if (utf8->empty()) return std::wstring();
  // Bytes that are not UTF-8 are refused rather than quietly replaced.
  const int size = static_cast<int>(utf8->size());
  // This call only measures; with an explicit size, no terminator is counted.
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8->data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8->data(), size, wide.data(), length);
  return wide;
}

}  // namespace startset::testing
