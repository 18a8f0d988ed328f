// The data of the page's 3-D view: what each room looks like (its mesh, the
// textures it is drawn with, its statics and items) and the height of each
// tile's floor at its corners, for the verdict's paint. One JSON object, its
// arrays of numbers packed as little-endian 16-bit values in base64, which
// holds no character a script element could take for markup. Bounded on any
// level: at most kMaxViewFaces faces, kMaxViewVertices vertices of rooms and
// statics, kMaxViewTiles painted floor tiles and kMaxViewPages textile pages, which
// keep the page of the largest level under 5 MB; the data says when a cap
// cut something off.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "level/level.h"

namespace startset {

constexpr int kMaxViewFaces = 40000;
constexpr int kMaxViewVertices = 40000;
constexpr int kMaxViewTiles = 65536;
constexpr int kMaxViewPages = 16;

using ViewWrite = std::function<void(std::string_view piece)>;

// The 3-D data of every room of `level`, in pieces to `write`.
void writeViewData(const Level& level, const ViewWrite& write);

// `bytes` in base64 with padding.
std::string base64(std::string_view bytes);

}  // namespace startset
