// Writes a synthetic level file:
//   make_level
//   <demo|kinds|small|typical|largest|capacity|walkable|chain|soundchain|doorways|sounddoorways|
//               pits|soundpits|triggers|soundtriggers|far|thin|huge|tall|reach|heights>
//               <file> [--tub]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/level_builder.h"

// Turns a kind name into a level plan, serialises the plan in memory and writes the bytes to the
// given path. The exit status is 2 for a missing argument or unknown kind, 1 for a failed write
// and 0 on success. Both status 2 exits come before the output is opened, so a file already there
// keeps its contents.
int main(int argc, char** argv) {
  using namespace startset::testing;
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: make_level "
        "<demo|kinds|small|typical|largest|capacity|walkable|chain|soundchain|doorways|"
        "sounddoorways|pits|soundpits|triggers|soundtriggers|far|thin|huge|tall|reach|heights> "
        "<file> [--tub]\n");
    return 2;
  }
  const std::string kind = argv[1];
  LevelPlan plan;
  if (kind == "demo")
    plan = demoLevel();
  else if (kind == "kinds")
    plan = everyKindLevel();
  else if (kind == "small")
    plan = smallLevel();
  else if (kind == "typical")
    plan = typicalLevel();
  else if (kind == "largest")
    plan = largestLevel();
  else if (kind == "chain")
    plan = chainLevel();
  else if (kind == "soundchain")
    plan = soundChainLevel();
  else if (kind == "capacity")
    plan = capacityLevel();
  else if (kind == "walkable")
    plan = walkableLevel();
  else if (kind == "doorways" || kind == "sounddoorways")
    plan = doorwayChainLevel(kind == "doorways");
  else if (kind == "pits" || kind == "soundpits")
    plan = pitStackLevel(kind == "pits");
  else if (kind == "triggers" || kind == "soundtriggers")
    plan = triggerChainLevel(kind == "triggers");
  else if (kind == "far")
    plan = farRoomsLevel();
  else if (kind == "thin")
    plan = thinLevel();
  else if (kind == "huge")
    plan = hugeRoomsLevel();
  else if (kind == "tall")
    plan = tallRoomLevel();
  else if (kind == "reach")
    plan = reachEdgeLevel();
  else if (kind == "heights")
    plan = heightEdgesLevel();
  else {
    std::fprintf(stderr, "make_level: unknown level kind %s\n", argv[1]);
    return 2;
  }
  // Set only after the kind is chosen, since each branch replaces the whole plan. The count is
  // tested first, so argv[3] is read only when given.
  plan.tub = argc > 3 && std::strcmp(argv[3], "--tub") == 0;
  const std::string bytes = buildLevel(plan).bytes;
  // Binary mode keeps newline bytes from being translated on Windows.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test below catches a late write error as well
  // as a failed open.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_level: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
