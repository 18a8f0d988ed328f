/*
 * Names a landing's tile by writing candidate coordinates as decimal text and running each text
 * back through the console's own float arithmetic. A text is used only if it comes back to exactly
 * the unit meant. Along x and z that includes the half-tile step; height is only scaled. The
 * room's origin plus the tile's offset gives the low corners from which the search starts.
 */
#include "rooms/notations.h"

#include <cmath>
#include <cstdlib>

#include "level/sectors.h"
#include "level/units.h"

namespace startset {
namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

}  // namespace

// Searches outwards from the centre, the lower point first at equal distance. For low 4096 the
// centre is 4608: "4.5" lands at 5120 and fails, then "4" is moved on to 4.5 and lands at 4608.
std::optional<ConsolePoint> consolePoint(std::int64_t low) {
  const std::int64_t centre = low + kTileSize / 2;
  for (std::int64_t d = 0; d < kTileSize / 2; ++d) {
    for (const std::int64_t at : {centre - d, centre + d}) {
      // The text for the point itself, or for half a tile before it, which
      // the console moves on by half a tile when it takes it for whole.
      for (const std::int64_t named : {at, at - kTileSize / 2}) {
        const std::string text = inTiles(named);
        if (consoleLandsAt(text) == at) return ConsolePoint{at, text};
      }
      if (d == 0) break;
    }
  }
  return std::nullopt;
}

std::string inTiles(std::int64_t units) {
  // Negated in 64 bits, so that -2147483648 has a magnitude.
  const std::int64_t magnitude = units < 0 ? -units : units;
  std::string text = units < 0 ? "-" : "";
  text += number(magnitude / kTileSize);
  const std::int64_t part = magnitude % kTileSize;
  if (part == 0) return text;
  // 1024 divides 10^10: ten decimals hold any part exactly.
  std::string decimals = number(part * 10'000'000'000LL / kTileSize);
  // Puts back leading zeros: a part of 1 gives 9765625, which must read 0009765625.
  decimals.insert(0, 10 - decimals.size(), '0');
  while (decimals.back() == '0') decimals.pop_back();
  return text + "." + decimals;
}

std::optional<std::int64_t> consoleLandsAt(const std::string& text) {
  // As the console does it, in float.
  float value = std::strtof(text.c_str(), nullptr);
  // Only the first term drops the sign: 5.75 gives -0.25 and is moved on, -3 gives 6 and is not.
  if ((std::fabs(value) - std::round(value)) < 0.0001f) value += 0.5f;
  const float scaled = value * static_cast<float>(kTileSize);
  // Negated so that NaN is refused too, before a cast that could not hold it.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return std::nullopt;
  return static_cast<std::int32_t>(scaled);
}

std::optional<std::string> consoleHeight(std::int32_t y) {
  std::string text = inTiles(y);
  const float scaled = std::strtof(text.c_str(), nullptr) * static_cast<float>(kTileSize);
  // Compared in 64 bits because 2147483647 becomes 2^31 as a float.
  if (static_cast<std::int64_t>(scaled) != y) return std::nullopt;
  return text;
}

Notations tileNotations(const Landing& landing, std::int32_t originX, std::int32_t originZ) {
  const std::optional<ConsolePoint> x =
      consolePoint(std::int64_t{originX} + landing.tile.xi * kTileSize);
  const std::optional<ConsolePoint> z =
      consolePoint(std::int64_t{originZ} + landing.tile.zi * kTileSize);
  // Tested before the height, so this reason wins when both fail.
  if (!x || !z) return {std::nullopt, NoNotation::kOutOfReach};
  const std::optional<std::string> y = consoleHeight(landing.y);
  if (!y) return {std::nullopt, NoNotation::kInexactHeight};
  TileNotations n;
  n.room = landing.tile.room;
  n.x = static_cast<std::int32_t>(x->at);
  n.y = landing.y;
  n.z = static_cast<std::int32_t>(z->at);
  n.console = "tp " + x->text + " " + *y + " " + z->text;
  n.location = "{\"X\":" + number(n.x) + ",\"Y\":" + number(n.y) + ",\"Z\":" + number(n.z) +
               ",\"Room\":" + number(n.room) + "}";
  return {n, NoNotation::kNoFloor};
}

Notations landingNotations(const Level& level, const std::optional<Landing>& landing) {
  if (!landing) return {std::nullopt, NoNotation::kNoFloor};
  // Dereferenced without a check: the landing's room must exist in `level`.
  const Room& room = *roomAt(level, landing->tile.room);
  return tileNotations(*landing, room.info.x, room.info.z);
}

}  // namespace startset
