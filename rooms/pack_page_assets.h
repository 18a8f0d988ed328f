// The fixed parts of the pack's page of rooms/pack_page.h, kept in
// rooms/pack_page/ as the files they are and made part of the program at
// build time.
#pragma once

namespace startset {

// The markup, with @COUNT@ for the number of levels, @STYLE@ for the style
// sheet, @DATA@ for the levels' rows and @SCRIPT@ for the script.
extern const char* const kPackMarkup;
extern const char* const kPackStyle;
// The script, which reads the JSON array in the element #pack-data.
extern const char* const kPackScript;

}  // namespace startset
