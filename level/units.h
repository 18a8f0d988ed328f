// The units and limits of the game's world that every part of both programs
// reads: the survey's rules and every view's drawing come from these alone.
#pragma once

#include <cstdint>

namespace startset {

constexpr std::int32_t kTileSize = 1024;      // world units along x and z of one tile (sector)
constexpr std::int32_t kClick = 256;          // world units in one click of height
constexpr std::int32_t kStartHeight = 32000;  // the y startset writes: the game's "no height"
constexpr std::int32_t kHeadroom = 768;  // three clicks: the least room of whole clicks she fits
constexpr int kSlopeLimit = 2;           // clicks; more on either axis and she slides
// Steep: more than kSlopeLimit clicks on either axis (LaraTestSlide, lara.c);
// the collision's BIG_SLOPE has the same bound (GetHeight, control.c).
constexpr bool steepSlope(int x, int z) {
  return x > kSlopeLimit || x < -kSlopeLimit || z > kSlopeLimit || z < -kSlopeLimit;
}
// A height as the game keeps it, in 16 bits: what a sum past them wraps to.
constexpr std::int32_t wrap16(std::int64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
constexpr std::int32_t kLaraRadius = 100;  // her collision radius, world units
constexpr std::int32_t kLaraHeight = 762;  // her body above her feet in the static-mesh test

}  // namespace startset
