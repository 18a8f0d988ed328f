// Where a name finally leads, followed one symbolic link at a time, so that
// neither the depth of the working folder nor the length of the path a chain
// of links adds up to limits it.
#pragma once

#include <string>

#include "platform/posix/descriptor.h"

namespace startset {

// The folder (an open descriptor it owns, or AT_FDCWD) and the name in it of
// the entry that `path` leads to once every link in its last component has
// been followed; the folders on the way are left to the system.
struct FinalEntry {
  Descriptor folder;
  std::string name;
  int error;     // 0, or the errno that stopped the search; ELOOP after 40 links
  bool regular;  // the entry is a regular file
};

FinalEntry findFinalEntry(const std::string& path);

}  // namespace startset
