/*
 * Writes pieces in order and stops at the first short one, so the total counts an unbroken run.
 */
#include "platform/file_system.h"

namespace startset {

std::size_t FileSystem::writePieces(Handle file, const Piece* pieces, std::size_t count) {
  std::size_t done = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t put = write(file, pieces[i].data, pieces[i].size);
    done += put;
    if (put < pieces[i].size) break;
  }
  return done;
}

}  // namespace startset
