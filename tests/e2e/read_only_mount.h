// A folder seen read-only by one process, through a mount namespace of its
// own; the rest of the system keeps the folder as it is.
#pragma once

#include <string>

namespace startset::testing {

// In a child process about to run the tool: moves it into a new mount
// namespace and mounts `folder` read-only over itself there. False when the
// system does not permit it.
bool mountReadOnly(const std::string& folder);

// True when this process may make such mounts; tried in a child process.
bool readOnlyMountsPermitted();

}  // namespace startset::testing
