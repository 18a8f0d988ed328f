// A file written whole or not at all. Its content goes into the temporary file
// that FileSystem::openReplacement or openNewOutput made, which is flushed to
// disk, closed and renamed over the name only once it is complete; until then
// the old file, if any, stays as it was.
#pragma once

#include <cstddef>

#include "platform/file_system.h"

namespace startset {

class WholeFile {
 public:
  // Takes over `file`, a replacement or new output just opened.
  WholeFile(FileSystem& files, FileSystem::Handle file) : files_(files), file_(file) {}
  // Removes the temporary file unless commit() put it in place, so that a
  // failure unwinding through here leaves nothing behind.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Writes the pieces after everything before them. Once a write has failed,
  // writes nothing more.
  void write(const FileSystem::Piece* pieces, std::size_t count);

  // Flushes the file to disk, closes it and renames it over its name. Returns
  // 0 when the new file is in place; otherwise the I/O code of the first step
  // that failed, writes included, with the temporary file removed. Leaves no
  // I/O code pending.
  int commit();

 private:
  // Takes the pending I/O code as this file's failure, if it has none yet.
  void takeFailure();

  FileSystem& files_;
  FileSystem::Handle file_;
  int failure_ = 0;
  bool finished_ = false;
};

}  // namespace startset
