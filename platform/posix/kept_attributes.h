// What a replacement keeps of the level it replaces: its owner and group as
// far as the system lets the user give them, its permission bits, and its
// extended attributes with its access control list.
#pragma once

#include <sys/stat.h>

namespace startset {

// Gives the new file `to` what the level `from` (described by `level`) has.
// Returns 0, or the errno of an access control list that could not be copied:
// then the replacement must not go ahead, or it would grant access that the
// level did not. Attributes that the file system refuses otherwise, such as
// those in namespaces the user may not write, are left out.
int keepAttributes(int from, const struct stat& level, int to);

}  // namespace startset
