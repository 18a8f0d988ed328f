#include "level/layout.h"

namespace startset {

Layout layoutForName(const std::string& name) {
  const bool tub = name.find(".TUB") != std::string::npos || name.find(".tub") != std::string::npos;
  return tub ? Layout::kTub : Layout::kStandard;
}

std::uint32_t dataWordsOf(const Room& room) {
  // Four 16-bit counts bound this by 983,029: no overflow in 32 bits.
  return (room.vertexCount * 8u + room.rectangleCount * 10u + room.triangleCount * 8u +
          room.spriteCount * 4u + 8u) /
         2u;
}

}  // namespace startset
