// Folder listing on POSIX systems.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/folders.h"
#include "platform/posix/io_code.h"

namespace startset {

// Lists a folder's entries with their full paths, or makes a folder, storing a code in ioResult on
// failure; a path that is missing or no folder returns the listing as constructed, with ioResult
// untouched.
FolderListing listFolder(const std::string& path) {
  FolderListing listing;
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR || path.empty()) return listing;
    ioResult = ioCodeForErrno(errno);
    listing.result = FolderListing::Result::kFailed;
    return listing;
  }
  const std::string prefix = path.ends_with('/') ? path : path + "/";
  for (;;) {
    // readdir returns null both at the end and on an error, so errno must be zero beforehand to
    // tell them apart.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.entries.push_back({name, prefix + name});
  }
  // Saved first, because closedir may change errno.
  const int readError = errno;
  closedir(folder);
  if (readError != 0) {
    ioResult = ioCodeForErrno(readError);
    listing.result = FolderListing::Result::kFailed;
    listing.entries.clear();
    return listing;
  }
  listing.result = FolderListing::Result::kListed;
  return listing;
}

NewFolder makeNewFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return NewFolder::kMade;
  // mkdir also gives EEXIST when the name belongs to a file.
  if (errno == EEXIST) return NewFolder::kExisted;
  ioResult = ioCodeForErrno(errno);
  return NewFolder::kFailed;
}

}  // namespace startset
