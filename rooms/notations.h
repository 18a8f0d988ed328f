// One tile as the other tools of level builders name it: the open engine's
// console line that moves Lara onto it, a randomiser's location entry, world
// x, y, z, and the room both from 1 and as the file's index. Every notation
// names the same point: the one the console line reaches, on the floor she
// lands on there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/level.h"
#include "rooms/room_survey.h"

namespace startset {

struct TileNotations {
  int room = 0;        // index of the room the game puts her in
  std::int32_t x = 0;  // world units: the tile's centre, or the point nearest it
  std::int32_t y = 0;  // that the console can name; y is the floor she lands on
  std::int32_t z = 0;
  std::string console;   // tp 5 -0.25 7: tiles of 1024 units along x, y and z
  std::string location;  // {"X":5632,"Y":-256,"Z":7680,"Room":3}
};

// Why no notation names the tile a start ends on.
enum class NoNotation {
  kNoFloor,        // the game finds no floor for her: there is no tile
  kOutOfReach,     // the console reaches no point of the tile along x or z
  kInexactHeight,  // the console's float cannot hold her floor's y exactly
};

// The notations of a tile, or why there are none.
struct Notations {
  std::optional<TileNotations> named;
  NoNotation whyNone = NoNotation::kNoFloor;  // when `named` is empty
};

// The notations of the tile `landing` ends on, in a room whose origin is
// `originX`, `originZ`: none when the console cannot name a point of it, or
// cannot give her height exactly.
Notations tileNotations(const Landing& landing, std::int32_t originX, std::int32_t originZ);

// The same for a landing in `level`; none for no landing.
Notations landingNotations(const Level& level, const std::optional<Landing>& landing);

// The point of the tile whose low corner along x or z is `low` that the
// console names, nearest the tile's centre, and the console's text for it;
// nothing when it names none.
struct ConsolePoint {
  std::int64_t at = 0;
  std::string text;
};
std::optional<ConsolePoint> consolePoint(std::int64_t low);

// The console's text for height `y`, which it scales alone, with no half
// added; nothing when its float cannot hold y exactly.
std::optional<std::string> consoleHeight(std::int32_t y);

// `units` as the console's tiles: the exact decimal of units / 1024.
std::string inTiles(std::int64_t units);

// Where the console's `tp` puts her along x or z for the argument `text`, in
// world units: it reads a float, adds 0.5 to one it takes for whole, and
// scales by 1024. Nothing when the result leaves 32 bits.
std::optional<std::int64_t> consoleLandsAt(const std::string& text);

}  // namespace startset
