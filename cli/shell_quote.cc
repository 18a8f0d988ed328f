#include "cli/shell_quote.h"

#include <algorithm>
#include <cstdint>

namespace startset {
namespace {

// The length of the valid UTF-8 sequence at `at`, 0 when the byte there does
// not start one (overlong forms, surrogates and code points past U+10FFFF
// are not valid).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<std::uint8_t>(text[at + i]) : std::uint8_t{0};
  };
  const std::uint8_t lead = byte(0);
  const auto continues = [&](std::size_t i, std::uint8_t low, std::uint8_t high) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continues(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;
    return continues(1, low, high) && continues(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const std::uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
    return continues(1, low, high) && continues(2, 0x80, 0xBF) && continues(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// How many bytes at `at` a terminal would act on or cannot show: a control
// character, a C1 control in UTF-8, or one byte that is not valid UTF-8.
// 0 when the character there is plain.
std::size_t unsafeBytesAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  if (lead < 0x20 || lead == 0x7F) return 1;
  const std::size_t length = sequenceLength(text, at);
  if (length == 0) return 1;
  if (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) <= 0x9F) return 2;
  return 0;
}

// How many bytes at `at` a terminal acts on: a C0 control or DEL, a C1
// control in UTF-8 (U+0080 to U+009F), or a byte 0x80 to 0x9F outside every
// valid UTF-8 sequence, which a terminal in an 8-bit character set takes for
// a C1 control (0x9B starts a control sequence as ESC [ does). 0 otherwise:
// other bytes outside valid UTF-8 show as a replacement character, or as a
// letter of the 8-bit set, and move nothing.
std::size_t controlBytesAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  if (lead < 0x20 || lead == 0x7F) return 1;
  const std::size_t length = sequenceLength(text, at);
  if (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) <= 0x9F) return 2;
  if (length == 0 && lead >= 0x80 && lead <= 0x9F) return 1;
  return 0;
}

bool hasUnsafeBytes(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += sequenceLength(text, i))
    if (unsafeBytesAt(text, i) != 0) return true;
  return false;
}

bool onlyOf(std::string_view word, std::string_view extra) {
  if (word.empty()) return false;
  for (const char c : word) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       extra.find(c) != std::string_view::npos;
    if (!plain) return false;
  }
  return true;
}

std::string escapedByte(std::uint8_t byte, int base) {
  const char* digits = "0123456789abcdef";
  if (base == 16) return {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
  return {'\\', digits[byte >> 6], digits[(byte >> 3) & 7], digits[byte & 7]};
}

}  // namespace

std::optional<std::string> quoteForSh(std::string_view word) {
  if (onlyOf(word, "_./-")) return std::string(word);
  if (!hasUnsafeBytes(word)) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  // Command substitution drops the newlines at the end of printf's output.
  if (word.back() == '\n') return std::nullopt;
  std::string format;
  for (std::size_t i = 0; i < word.size();) {
    std::size_t unsafe = unsafeBytesAt(word, i);
    // A quote would end the format; a dash at its start would be an option.
    if (unsafe == 0 && (word[i] == '\'' || (i == 0 && word[i] == '-'))) unsafe = 1;
    for (std::size_t end = i + unsafe; i < end; ++i)
      format += escapedByte(static_cast<std::uint8_t>(word[i]), 8);
    if (unsafe != 0) continue;
    const std::size_t length = sequenceLength(word, i);
    if (word[i] == '\\')
      format += "\\\\";
    else if (word[i] == '%')
      format += "%%";
    else
      format += word.substr(i, length);
    i += length;
  }
  return "\"$(printf '" + format + "')\"";
}

std::optional<std::string> quoteForCmd(std::string_view word) {
  if (word.find_first_of("\"%!") != std::string_view::npos || hasUnsafeBytes(word))
    return std::nullopt;
  if (onlyOf(word, "_./\\:-")) return std::string(word);
  std::string quoted = "\"";
  quoted.append(word);
  quoted += '"';
  return quoted;
}

std::optional<std::string> quoteForShell(Shell shell, std::string_view word) {
  return shell == Shell::kCmd ? quoteForCmd(word) : quoteForSh(word);
}

std::string showOnTerminal(std::string_view name) {
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t control = controlBytesAt(name, i);
    if (control == 0) {
      const std::size_t length = std::max<std::size_t>(sequenceLength(name, i), 1);
      shown += name.substr(i, length);
      i += length;
      continue;
    }
    for (const std::size_t end = i + control; i < end; ++i)
      shown += escapedByte(static_cast<std::uint8_t>(name[i]), 16);
  }
  return shown;
}

std::string showAsUtf8(std::string_view name) {
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = sequenceLength(name, i);
    if (length == 0) {
      shown += escapedByte(static_cast<std::uint8_t>(name[i]), 16);
      ++i;
      continue;
    }
    shown += name.substr(i, length);
    i += length;
  }
  return shown;
}

std::string shownName(std::string_view name, OutputKind output) {
  return output == OutputKind::kTerminal ? showOnTerminal(name) : std::string(name);
}

namespace {
OutputKind namesGoTo = OutputKind::kOther;
}  // namespace

void showNamesFor(OutputKind output) { namesGoTo = output; }

std::string shownName(std::string_view name) { return shownName(name, namesGoTo); }

}  // namespace startset
