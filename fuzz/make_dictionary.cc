// Writes the fuzzer's dictionary: make_dictionary <file>. Every capacity that
// the layout checks a count against and one past it, and the counts at the edges of their types, as
// the little-endian 16- and 32-bit strings a level file holds them in.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "level/layout.h"

namespace {

using startset::Layout;
using startset::Level;

// Walks the layout without moving a byte and notes every capacity that a
// count or a block length is checked against.
class CapacityCollector : public startset::LayoutChecks {
 public:
  std::set<std::uint32_t> capacities;

  void version(std::uint16_t&) {}

  template <class T>
  void field(T&) {}

  template <class Count, class T, std::size_t N>
  void counted(const char*, unsigned, Count&, T (&)[N]) {
    capacities.insert(static_cast<std::uint32_t>(N));
  }

  template <class T, std::size_t N>
  void elements(const char*, unsigned, T (&)[N], std::int64_t) {
    capacities.insert(static_cast<std::uint32_t>(N));
  }

  template <class Length>
  void heapBlock(const char*, Length&, std::uint8_t*&) {
    capacities.insert(INT32_MAX);
  }

  void limit(const char*, unsigned, std::int64_t, std::int64_t capacity) {
    capacities.insert(static_cast<std::uint32_t>(capacity));
  }
};

std::string littleEndian(std::uint32_t value, int bytes) {
  std::string text = "\"";
  for (int i = 0; i < bytes; ++i) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", (value >> (8 * i)) & 0xFFu);
    text += escaped;
  }
  return text + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_dictionary <file>\n");
    return 2;
  }
  // One room is enough to walk every capacity a room has.
  const startset::LevelPtr level = startset::newLevel();
  level->roomCount = 1;
  CapacityCollector collector;
  startset::describeLevel(collector, *level, Layout::kStandard);
  collector.capacities.insert(32);  // the side of the largest square room of sectors

  std::set<std::string> entries;
  const auto add = [&](std::uint32_t value) {
    if (value <= 0xFFFF) entries.insert(littleEndian(value, 2));
    entries.insert(littleEndian(value, 4));
  };
  for (const std::uint32_t value : collector.capacities) {
    add(value);
    add(value + 1);
  }
  for (const std::uint32_t value : {0u, 32u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
    add(value);

  std::ofstream out(argv[1]);
  for (const std::string& entry : entries) out << entry << "\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_dictionary: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
