// Folders: listing one and making a new one, which only the system can do.
#pragma once

#include <string>
#include <vector>

namespace startset {

struct FolderEntry {
  std::string name;  // the entry's own name, as the system gives it (UTF-8 on Windows)
  std::string path;  // the folder's path as given, joined to the name
};

struct FolderListing {
  enum class Result {
    kListed,      // `entries` holds every entry but . and .., in no order
    kNotAFolder,  // nothing there, or something that is not a folder
    kFailed,      // a folder that could not be read; ioResult holds why
  };
  Result result = Result::kNotAFolder;
  std::vector<FolderEntry> entries;
};

// Lists the folder `path`, through any symbolic link, without going into the
// folders it holds.
FolderListing listFolder(const std::string& path);

enum class NewFolder {
  kMade,     // made, empty, open to the user as the umask allows
  kExisted,  // something already has the name: nothing made
  kFailed,   // not made; ioResult holds why
};

// Makes the folder `path`, which must not exist yet.
NewFolder makeNewFolder(const std::string& path);

}  // namespace startset
