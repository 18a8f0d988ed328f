// A page shown in the user's browser: written to a new folder of the user's
// own among the temporary files, never beside the level, and opened there.
#pragma once

#include <optional>
#include <string>

#include "cli/console.h"

namespace startset {

// Where the page of the level `level` goes to be shown: "<level's file
// name>.html" in a new private folder. Nothing, and a line said, when no
// folder can be made.
std::optional<std::string> pageForBrowser(const std::string& level, Console& console);

// Opens the written page `page` in the user's browser; when none can be
// started, says where the page is and returns false.
bool showInBrowser(const std::string& page, Console& console);

}  // namespace startset
