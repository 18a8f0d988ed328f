/*
 * Keeps the table behind file handles: entries are appended and never erased, so an index keeps
 * meaning the same file and a closed handle is not given out again.
 */
#include "platform/open_files.h"

#include <utility>

#include "platform/failure.h"

namespace startset {

FileSystem::Handle OpenFiles::add(OpenFile file) {
  files_.push_back(std::move(file));
  return static_cast<FileSystem::Handle>(files_.size() - 1);
}

OpenFile* OpenFiles::find(FileSystem::Handle file) {
  if (file < 0 || static_cast<std::size_t>(file) >= files_.size()) return nullptr;
  return &files_[static_cast<std::size_t>(file)];
}

std::intptr_t OpenFiles::native(FileSystem::Handle file) {
  const OpenFile* open = find(file);
  if (open == nullptr || open->native == closed_) {
    ioResult = kIoNotOpen;
    return closed_;
  }
  return open->native;
}

std::intptr_t OpenFiles::release(FileSystem::Handle file) {
  const std::intptr_t native = this->native(file);
  // Only the native handle goes; the entry keeps its paths, so replacement() still finds a closed
  // file to rename or discard.
  if (native != closed_) find(file)->native = closed_;
  return native;
}

OpenFile* OpenFiles::replacement(FileSystem::Handle file) {
  OpenFile* open = find(file);
  return open == nullptr || open->temporaryPath.empty() ? nullptr : open;
}

}  // namespace startset
