/*
 * Carries one file from its first write to the final rename, keeping in failure_ the first I/O
 * code that a step left in ioResult. Once that is nonzero, the remaining steps are skipped and the
 * temporary file is discarded.
 */
#include "platform/whole_file.h"

#include "platform/failure.h"

namespace startset {

WholeFile::~WholeFile() {
  if (!finished_) files_.discardReplacement(file_);
}

void WholeFile::takeFailure() {
  if (failure_ == 0) failure_ = ioResult;
  ioResult = 0;
}

void WholeFile::write(const FileSystem::Piece* pieces, std::size_t count) {
  if (failure_ != 0 || count == 0) return;
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i) size += pieces[i].size;
  const std::size_t done = files_.writePieces(file_, pieces, count);
  takeFailure();
  // A write that ends short without an error has run out of room.
  if (failure_ == 0 && done < size) failure_ = kIoDiskFull;
}

int WholeFile::commit() {
  if (failure_ == 0) {
    files_.syncToDisk(file_);
    takeFailure();
  }
  if (failure_ == 0) {
    files_.close(file_);
    takeFailure();
  }
  if (failure_ == 0) {
    files_.commitReplacement(file_);
    takeFailure();
  }
  if (failure_ != 0) files_.discardReplacement(file_);
  // Set after a failure too, so that the destructor does not discard a second time.
  finished_ = true;
  return failure_;
}

}  // namespace startset
