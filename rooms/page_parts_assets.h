// The script parts that the level's page and the pack's page share, kept in
// rooms/page_parts/ as the files they are and made part of the program at
// build time. Each page puts them in a script element of their own, before
// its own script.
#pragma once

namespace startset {

// window.startsetNotation(parent, label, text): one notation with its copy
// button.
extern const char* const kNotationScript;

}  // namespace startset
