#include "level/tiles.h"

#include "level/units.h"

namespace startset {
namespace {

// Two's-complement 32-bit wrapping of a wider value.
std::int32_t wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

std::int64_t tileIndexAt(std::int32_t position, std::int32_t origin) {
  const std::int64_t offset = wrap32(std::int64_t{position} - origin);
  return offset >= 0 ? offset / kTileSize : -((-offset + kTileSize - 1) / kTileSize);
}

std::int32_t tileCorner(std::int64_t index, std::int32_t origin) {
  const std::uint64_t corner =
      static_cast<std::uint64_t>(origin) + static_cast<std::uint64_t>(index) * kTileSize;
  return wrap32(static_cast<std::int64_t>(corner));
}

std::int32_t wrapped(std::int32_t base, std::int32_t offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                   static_cast<std::uint32_t>(offset));
}

std::int64_t worldTile(std::int32_t position) { return position >> 10; }

}  // namespace startset
