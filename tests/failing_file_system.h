// A file system that passes every call on to another one, except that it
// fails the Nth file operation: an open, a read, a write, a sync to disk, a close or
// a commit. Stepping N from 1 until a run succeeds fails every operation of a
// run in turn.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace startset::testing {

class FailingFileSystem : public FileSystem {
 public:
  // The I/O code a failed operation stores: one no real file system gives, so
  // that a report shows which failure ended the run.
  static constexpr int kInjectedCode = 1234;

  FailingFileSystem(FileSystem& inner, int failAt) : inner_(inner), failAt_(failAt) {}

  // The operations counted so far, and the one that failed ("" if none).
  int operations() const { return count_; }
  const std::string& failed() const { return failed_; }

  Kind kindOf(const std::string& path) override { return inner_.kindOf(path); }
  Handle openForReading(const std::string& path) override;
  std::size_t read(Handle file, void* data, std::size_t size) override;
  Handle openReplacement(const std::string& path) override;
  NewOutput openNewOutput(const std::string& path, const std::string& keepApartFrom) override;
  std::size_t writePieces(Handle file, const Piece* pieces, std::size_t count) override;
  void syncToDisk(Handle file) override;
  void close(Handle file) override;
  void commitReplacement(Handle file) override;
  // Cleanup while a failure unwinds: never failed, not counted.
  void discardReplacement(Handle file) override { inner_.discardReplacement(file); }

 private:
  // Counts an operation; true when it is the one to fail.
  bool fails(const char* operation);

  FileSystem& inner_;
  int failAt_;
  int count_ = 0;
  std::string failed_;
};

}  // namespace startset::testing
