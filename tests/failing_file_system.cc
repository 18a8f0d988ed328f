/*
 * Passes file operations to an inner file system and makes one chosen operation fail. The counted
 * methods first ask fails(), which advances a shared counter and, on the chosen call, notes the
 * operation's name and sets ioResult; the method then returns its empty result.
 */
#include "tests/failing_file_system.h"

#include "platform/failure.h"

namespace startset::testing {

bool FailingFileSystem::fails(const char* operation) {
  // Equality makes this a single failure: with failAt_ 3, the third call fails and the fourth
  // passes again.
  if (++count_ != failAt_) return false;
  failed_ = operation;
  ioResult = kInjectedCode;
  return true;
}

FileSystem::Handle FailingFileSystem::openForReading(const std::string& path) {
  return fails("open for reading") ? kNoFile : inner_.openForReading(path);
}

std::size_t FailingFileSystem::read(Handle file, void* data, std::size_t size) {
  return fails("read") ? 0 : inner_.read(file, data, size);
}

FileSystem::Handle FailingFileSystem::openReplacement(const std::string& path) {
  return fails("open the replacement") ? kNoFile : inner_.openReplacement(path);
}

FileSystem::NewOutput FailingFileSystem::openNewOutput(const std::string& path,
                                                       const std::string& keepApartFrom) {
  if (fails("open a new output")) return {};
  return inner_.openNewOutput(path, keepApartFrom);
}

std::size_t FailingFileSystem::writePieces(Handle file, const Piece* pieces, std::size_t count) {
  // With 5 pieces 2 are written; with one, count / 2 is 0 and none is.
  if (!fails("write")) return inner_.writePieces(file, pieces, count);
  // The first half of the pieces reach the file before the failure.
  const std::size_t half = inner_.writePieces(file, pieces, count / 2);
  ioResult = kInjectedCode;
  return half;
}

void FailingFileSystem::syncToDisk(Handle file) {
  if (!fails("sync to disk")) inner_.syncToDisk(file);
}

void FailingFileSystem::close(Handle file) {
  // A close that fails still releases the file, as the system's does.
  const bool failing = fails("close");
  inner_.close(file);
  // Stored again, since the inner close may have changed ioResult.
  if (failing) ioResult = kInjectedCode;
}

void FailingFileSystem::commitReplacement(Handle file) {
  if (!fails("commit")) inner_.commitReplacement(file);
}

}  // namespace startset::testing
