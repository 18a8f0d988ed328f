/*
 * Turns tile indexes into world coordinates, wrapping to 32 bits, and world coordinates into tile
 * indexes.
 */
#include "level/tiles.h"

#include "level/units.h"

namespace startset {
namespace {

// Two's-complement 32-bit wrapping of a wider value.
std::int32_t wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

std::int32_t tileCorner(std::int64_t index, std::int32_t origin) {
  // Unsigned 64-bit arithmetic wraps, where a huge index would overflow a signed product.
  const std::uint64_t corner =
      static_cast<std::uint64_t>(origin) + static_cast<std::uint64_t>(index) * kTileSize;
  return wrap32(static_cast<std::int64_t>(corner));
}

// The shift rounds down: -1 gives -1, not 0.
std::int64_t worldTile(std::int32_t position) { return position >> 10; }

}  // namespace startset
