// The table of files that a file system has open: a handle is an index into
// it. Every system keeps the same table; only the kind of its native handle
// differs, and that is stored as a number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace startset {

struct OpenFile {
  std::intptr_t native;       // the system's descriptor or handle
  std::string temporaryPath;  // a replacement's temporary file, until renamed or removed
  std::string levelPath;      // the file that a replacement replaces
  // Where the system names a replacement's files within an open folder
  // (POSIX), that folder's descriptor; both paths are then names in it.
  std::intptr_t folder = -1;
  // A replacement's permission bits (POSIX), given again once it is written:
  // a write by a user without privileges clears the set-user-id and
  // set-group-id bits.
  unsigned mode = 0;
};

class OpenFiles {
 public:
  // `closed` is the native value that stands for no open file.
  explicit OpenFiles(std::intptr_t closed) : closed_(closed) {}

  std::intptr_t closed() const { return closed_; }

  // Makes room for one more file, so that adding it cannot fail once its
  // temporary file exists.
  void reserveOne() { files_.reserve(files_.size() + 1); }

  FileSystem::Handle add(OpenFile file);

  // The native handle of an open file; for a handle that is not open, the
  // closed value with code 103 stored.
  std::intptr_t native(FileSystem::Handle file);

  // Forgets the native handle of an open file and returns it; for a handle
  // that is not open, the closed value with code 103 stored.
  std::intptr_t release(FileSystem::Handle file);

  // The replacement that `file` stands for while its temporary file exists,
  // else null.
  OpenFile* replacement(FileSystem::Handle file);

 private:
  OpenFile* find(FileSystem::Handle file);

  std::intptr_t closed_;
  std::vector<OpenFile> files_;
};

}  // namespace startset
