// The fixed parts of the page of rooms/html_page.h, kept in rooms/page/ as
// the files they are and made part of the program at build time.
#pragma once

namespace startset {

// The page's markup, with @LEVEL@ where the level's name goes (escaped),
// @STYLE@ for the style sheet, @DATA@ for the data and @SCRIPT@ for the script; @VIEWDATA@ and
// @VIEWSCRIPT@ for the 3-D view's.
extern const char* const kPageMarkup;
// The style sheet's rules, for the page's <style> element.
extern const char* const kPageStyle;
// The script, which reads the JSON in the element #page-data.
extern const char* const kPageScript;
// The 3-D view's script, which reads the JSON in #view3d-data and the page's
// hooks that page.js leaves.
extern const char* const kView3dScript;

}  // namespace startset
