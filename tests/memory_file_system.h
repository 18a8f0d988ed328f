// A file system held in memory, for tests of the reader and the writer.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace startset::testing {

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> readOnly;            // names that may not be written
  std::set<std::string> devices;             // names of devices, FIFOs or folders
  std::map<std::string, std::string> links;  // a name that leads to another
  std::optional<std::size_t> diskSpace;      // bytes a write may add in total
  std::vector<std::string> operations;       // what was called, in order

  // The files opened and not yet closed.
  std::size_t openFiles() const;

  Kind kindOf(const std::string& path) override;
  Handle openForReading(const std::string& path) override;
  std::size_t read(Handle file, void* data, std::size_t size) override;
  std::uint64_t bytesLeft(Handle file) override;
  Handle openReplacement(const std::string& path) override;
  NewOutput openNewOutput(const std::string& path, const std::string& keepApartFrom) override;
  std::size_t writePieces(Handle file, const Piece* pieces, std::size_t count) override;
  void syncToDisk(Handle file) override;
  void close(Handle file) override;
  void commitReplacement(Handle file) override;
  void discardReplacement(Handle file) override;

 private:
  struct Open {
    std::string path;
    std::string target;  // for a replacement
    std::size_t position = 0;
    bool open = true;
  };
  Open* find(Handle file);
  std::vector<Open> open_;
};

}  // namespace startset::testing
