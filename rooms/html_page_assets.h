// The fixed parts of the page of rooms/html_page.h: its head, style, the
// elements the script fills in, and the script itself.
#pragma once

namespace startset {

// From <!DOCTYPE html> to the head's metadata; the title follows.
extern const char* const kPageHead;
// The style sheet's rules, for a <style> element.
extern const char* const kPageStyle;
// The body after the heading: the shell control, plan, map, tile panel.
extern const char* const kPageBody;
// The script, which reads the JSON in the element #page-data.
extern const char* const kPageScript;

}  // namespace startset
