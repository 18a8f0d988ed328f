/*
 * Keeps each file as a string in a map and hands out handles that are indexes into open_, a list
 * that only grows, so a closed handle's number is not given to another file. Reads and writes
 * reach their file through find, which refuses a closed or unknown handle and sets ioResult.
 * Output goes to a temporary entry named after its target, which commitReplacement copies over the
 * target and discardReplacement drops. Opens, commits and discards are logged before they are
 * checked, so failed ones show in operations too.
 */
#include "tests/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/failure.h"

namespace startset::testing {

std::size_t MemoryFileSystem::openFiles() const {
  return static_cast<std::size_t>(
      std::count_if(open_.begin(), open_.end(), [](const Open& open) { return open.open; }));
}

FileSystem::Kind MemoryFileSystem::kindOf(const std::string& path) {
  return files.count(path) != 0 ? Kind::kFile : Kind::kMissing;
}

FileSystem::Handle MemoryFileSystem::openForReading(const std::string& path) {
  operations.push_back("open " + path);
  if (!files.count(path)) {
    ioResult = kIoFileNotFound;
    return kNoFile;
  }
  open_.push_back({path, "", 0, true});
  return static_cast<Handle>(open_.size() - 1);
}

std::size_t MemoryFileSystem::read(Handle file, void* data, std::size_t size) {
  Open* open = find(file);
  if (open == nullptr) return 0;
  const std::string& bytes = files[open->path];
  // The inner min stops the unsigned subtraction from wrapping if the file is now shorter than the
  // position. With 10 bytes and position 8, a request for 5 gets 2; at position 12 it gets 0.
  const std::size_t got = std::min(size, bytes.size() - std::min(bytes.size(), open->position));
  if (got > 0) std::memcpy(data, bytes.data() + open->position, got);
  open->position += got;
  return got;
}

std::uint64_t MemoryFileSystem::bytesLeft(Handle file) {
  Open* open = find(file);
  if (open == nullptr) return kUnknownLength;
  const std::string& bytes = files[open->path];
  return bytes.size() - std::min(bytes.size(), open->position);
}

FileSystem::Handle MemoryFileSystem::openReplacement(const std::string& path) {
  operations.push_back("replace " + path);
  if (!files.count(path)) {
    ioResult = kIoFileNotFound;
    return kNoFile;
  }
  if (readOnly.count(path)) {
    ioResult = kIoAccessDenied;
    return kNoFile;
  }
  const std::string temp = path + ".startset-test.tmp";
  files[temp].clear();
  open_.push_back({temp, path, 0, true});
  return static_cast<Handle>(open_.size() - 1);
}

FileSystem::NewOutput MemoryFileSystem::openNewOutput(const std::string& path,
                                                      const std::string& keepApartFrom) {
  operations.push_back("new output " + path);
  const auto link = links.find(path);
  // A link is followed one step only, and the checks below judge the name it leads to.
  const std::string target = link == links.end() ? path : link->second;
  if (devices.count(target)) return {kNoFile, Refusal::kNotAFile};
  if (target == keepApartFrom) return {kNoFile, Refusal::kKeptApart};
  if (readOnly.count(target)) {
    ioResult = kIoAccessDenied;
    return {};
  }
  const std::string temp = target + ".startset-test.tmp";
  files[temp].clear();
  open_.push_back({temp, target, 0, true});
  return {static_cast<Handle>(open_.size() - 1), Refusal::kNone};
}

std::size_t MemoryFileSystem::writePieces(Handle file, const Piece* pieces, std::size_t count) {
  Open* found = find(file);
  if (found == nullptr) return 0;
  std::size_t done = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t put = pieces[i].size;
    // The allowance is shared by all files and a discard does not refund it. With 10 bytes left,
    // pieces of 6 and 8 store 6 and 4, set kIoDiskFull and return 10.
    if (diskSpace) {
      put = std::min(put, *diskSpace);
      *diskSpace -= put;
      if (put < pieces[i].size) ioResult = kIoDiskFull;
    }
    files[found->path].append(static_cast<const char*>(pieces[i].data), put);
    done += put;
    if (put < pieces[i].size) break;
  }
  return done;
}

void MemoryFileSystem::syncToDisk(Handle file) { find(file); }

void MemoryFileSystem::close(Handle file) {
  if (Open* open = find(file)) open->open = false;
}

void MemoryFileSystem::commitReplacement(Handle file) {
  operations.push_back("commit");
  // The handle may be closed by now, so it is looked up by index; find would refuse it.
  Open& open = open_.at(static_cast<std::size_t>(file));
  files[open.target] = files[open.path];
  files.erase(open.path);
}

void MemoryFileSystem::discardReplacement(Handle file) {
  operations.push_back("discard");
  // A failed open has nothing to drop, but the call is still logged.
  if (file == kNoFile) return;
  Open& open = open_.at(static_cast<std::size_t>(file));
  open.open = false;
  files.erase(open.path);
}

// The pointer holds only until the next open, which may move the elements of open_.
MemoryFileSystem::Open* MemoryFileSystem::find(Handle file) {
  if (file < 0 || static_cast<std::size_t>(file) >= open_.size() || !open_[file].open) {
    ioResult = kIoNotOpen;
    return nullptr;
  }
  return &open_[file];
}

}  // namespace startset::testing
