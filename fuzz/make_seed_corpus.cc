// Writes the fuzzer's seed levels into a folder: make_seed_corpus <folder>.
#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz/seed_levels.h"

int main(int argc, char** argv) {
  using namespace startset::testing;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seed_corpus <folder>\n");
    return 2;
  }
  for (const SeedLevel& seed : seedLevels()) {
    // The bytes are held in a std::string, which may contain zero bytes, so the write below goes
    // by size and not by a terminator.
    const std::string bytes = buildLevel(seed.plan).bytes;
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    // The folder must exist already, since ofstream creates files but not directories.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a failed flush sets the stream's fail bit, so the test below
    // covers the open, the write and the close at once.
    out.close();
    if (!out) {
      std::fprintf(stderr, "make_seed_corpus: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
