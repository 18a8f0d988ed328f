/*
 * Cuts a command line held in one string into words, drops the empty words from a list already
 * cut, and turns a word into a 32-bit number. Splitting and converting are independent: splitting
 * never looks at digits, and a word becomes a number only when it is handed to convertNumber.
 * There parseNumber picks the base by the prefix and passes the rest to parseHex or parseDecimal.
 * These report bad text as an empty optional, and convertNumber alone turns that into a raised
 * EConvertError.
 */
#include "cli/command_line.h"

#include <optional>

#include "platform/compiler.h"
#include "platform/failure.h"

namespace startset {
namespace {

// NUL must stay outside the range: splitCommandLine reads it as the end of the line, and if it
// counted as a separator the skipping loop there would never stop.
bool isSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> parseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
    // Testing after each digit keeps the value within 32 bits, so the next multiplication cannot
    // overflow 64, however many leading zeros there are.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // The bits are read as two's complement, so $FFFFFFFF gives -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The bound is one above the largest positive result because the sign is applied only after
    // the loop: 2147483648 has to pass here for -2147483648 to be accepted, and without a minus it
    // is refused below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> parseNumber(std::string_view text) {
  while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  // Prefixes are looked for before any sign, so -$1F goes to parseDecimal and is refused at the $.
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
    return parseHex(text.substr(1));
  if (text.starts_with("0x") || text.starts_with("0X")) return parseHex(text.substr(2));
  return parseDecimal(text);
}

// One place raises the failure, so every argument reports the same location.
[[noreturn]] STARTSET_NOINLINE void raiseConvertError(const std::string& text) {
  throw EConvertError(text, STARTSET_RETURN_ADDRESS());
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line, EmptyArguments empty) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < line.size() ? line[k] : '\0'; };
  bool programName = true;
  for (;;) {
    // Skip separators, and any empty pair of quotes at a word's start along
    // with the separators after it.
    for (;;) {
      while (isSeparator(at(i))) ++i;
      // Only a pair at a word's start is skipped: ""x gives x, and in """ the third quote still
      // opens a word, which ends up empty and is kept.
      if (empty == EmptyArguments::kDrop && at(i) == '"' && at(i + 1) == '"') {
        i += 2;
        continue;
      }
      break;
    }
    // Tested after the skipping, so separators at the end of the line do not add an empty word.
    if (at(i) == '\0') break;
    std::string word;
    bool quoted = false;
    for (char c = at(i); c != '\0' && (quoted || !isSeparator(c)); c = at(++i)) {
      if (c == '"')
        quoted = !quoted;
      else
        word += c;
    }
    if (programName)
      programName = false;
    else
      words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> dropEmptyArguments(int count, const char* const* arguments) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    // Only a zero-length argument is dropped; one holding a single space stays.
    if (arguments[i][0] != '\0') words.emplace_back(arguments[i]);
  }
  return words;
}

std::int32_t convertNumber(const std::string& text) {
  const auto value = parseNumber(text);
  if (!value) raiseConvertError(text);
  return *value;
}

}  // namespace startset
