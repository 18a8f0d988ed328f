// A room's mesh made from its sectors as a level editor makes it, and the
// textures, palette and static meshes it is drawn with, for levels that a
// viewer (or the game) can draw.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/level_builder.h"

namespace startset::testing {

// The object textures the generated pages hold, by the part they dress.
enum GeneratedTexture : std::uint16_t {
  kFloorTexture,
  kWallTexture,
  kCeilingTexture,
  kStepTexture,
  kStatueTexture,
  kGeneratedTextures
};

// Gives every room of `plan` whose sector table is filled a mesh: a floor
// where a sector has one and no room below, a ceiling where it has no room
// above, at their heights and slopes from the floor data; walls where an
// open sector meets a wall, steps where neighbouring floors or ceilings
// differ. A doorway sector is left to the room it leads to, and gets a real
// portal into it. Also gives the level one generated textile page, its
// palette, the object textures above, and a mesh for each entry of its
// static-mesh table (a box as big as its visibility box).
void giveMeshes(LevelPlan& plan);

}  // namespace startset::testing
