#include "platform/temporary_name.h"

#include <chrono>

namespace startset {
namespace {

std::string uniqueSuffix(std::uint64_t processId, unsigned attempt) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (processId << 32) ^ (attempt * 0x9E3779B97F4A7C15ull);
  std::string suffix;
  for (int i = 0; i < 8; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    suffix += kDigits[(seed >> 33) % 36];
  }
  return suffix;
}

// The longest start of `name` of at most `bytes` bytes that ends at the end
// of a UTF-8 character.
std::string_view startOf(std::string_view name, std::size_t bytes) {
  if (name.size() <= bytes) return name;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

}  // namespace

std::string temporaryName(std::string_view levelName, std::uint64_t processId, unsigned attempt) {
  std::string name(startOf(levelName, kTemporaryNameKeeps));
  return name + ".startset-" + uniqueSuffix(processId, attempt) + ".tmp";
}

}  // namespace startset
