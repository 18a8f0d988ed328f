// The picture written to the file the user named, the way a level is
// written: whole or not at all, and never over the level.
#pragma once

#include <string>

#include "cli/console.h"
#include "platform/file_system.h"

namespace startset {

// Writes `picture` to the file `to` through a temporary file that is renamed
// over the name once it is complete and on disk. Refuses, before anything is
// written, a name that leads to the file `level`, to any other level (a file
// that begins with a level's version) or to anything but a regular file or a
// new name. On a refusal or a failure prints one line, leaves no
// temporary file, and returns false.
bool writePictureFile(const std::string& picture, const std::string& to, const std::string& level,
                      FileSystem& files, Console& console);

}  // namespace startset
