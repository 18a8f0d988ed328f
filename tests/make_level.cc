// Writes a synthetic level file: make_level <demo|small|typical|largest> <file> [--tub]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/level_builder.h"

int main(int argc, char** argv) {
  using namespace startset::testing;
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_level <demo|small|typical|largest> <file> [--tub]\n");
    return 2;
  }
  const std::string kind = argv[1];
  LevelSpec spec;
  if (kind == "demo") spec = demoLevel();
  else if (kind == "small") spec = smallLevel();
  else if (kind == "typical") spec = typicalLevel();
  else if (kind == "largest") spec = largestLevel();
  else {
    std::fprintf(stderr, "make_level: unknown level kind %s\n", argv[1]);
    return 2;
  }
  spec.tub = argc > 3 && std::strcmp(argv[3], "--tub") == 0;
  const std::string bytes = buildLevel(spec).bytes;
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_level: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
