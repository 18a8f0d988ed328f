/*
 * Builds the whole page as one string by joining fixed assets with the parts that depend on the
 * level. The level's name and the survey data take different ways in, because HTML and script
 * elements have different escaping rules: the name goes through htmlEscape into the title and
 * heading, while the data goes through pageDataJson and then scriptSafeJson into a JSON element.
 * The order of the pieces matters, since some fixed parts close elements that others open, and the
 * script looks up the body's elements and the data as soon as it runs.
 */
#include "rooms/html_page.h"

#include <string>

#include "rooms/html_page_assets.h"
#include "rooms/page_data.h"

namespace startset {

// Works in a single pass over the input, so the ampersands it adds are not escaped again: a<b
// becomes a&lt;b. It is not idempotent, though: text that already holds &lt; becomes &amp;lt;, so
// each value must pass through exactly once.
std::string htmlEscape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      // Other bytes are copied as they are, so multi-byte UTF-8 characters stay whole; their bytes
      // are all above the ASCII range and cannot match a case above.
      default:
        out += c;
    }
  }
  return out;
}

// The six characters put in place of a '<' are a JSON escape that JSON.parse turns back into '<',
// so the page's script sees the original text. The input must be finished JSON, as nothing else is
// escaped here.
std::string scriptSafeJson(const std::string& json) {
  std::string out;
  for (const char c : json) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out;
}

std::string renderHtmlPage(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                           const std::string& level, Shell nativeShell) {
  // Used for the title and heading only. pageDataJson below gets the unescaped level, because
  // character references are not decoded inside a script element and would show up literally in
  // the data.
  const std::string name = htmlEscape(level);
  std::string page = kPageHead;
  page += "<title>" + name + " &ndash; choose Lara's start</title>\n";
  page += "<style>\n";
  page += kPageStyle;
  page +=
      "</style>\n</head>\n<body>\n<header>\n<h1>Choose Lara's start in <span id=\"level-name\">" +
      name + "</span></h1>\n";
  page += kPageBody;
  // The browser does not execute a script element of type application/json; it only keeps its text
  // for the page's script to parse. It has to stand before that script, which reads it
  // immediately.
  page += "<script type=\"application/json\" id=\"page-data\">" +
          scriptSafeJson(pageDataJson(survey, rooms, level, nativeShell)) + "</script>\n<script>\n";
  // Comes last because an inline script runs as soon as it is parsed, when only the elements
  // before it exist.
  page += kPageScript;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace startset
