#include "rooms/escape.h"

#include <cstdio>

#include "cli/shell_quote.h"

namespace startset {
namespace {

// The markup escape both documents share; `apostrophe` is how each writes '
// and `keepAll` whether bytes XML forbids or outside ASCII pass through.
std::string markupEscape(const std::string& text, const char* apostrophe, bool keepAll) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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
        out += apostrophe;
        break;
      default:
        out += keepAll || !((byte < 0x20 && c != '\t' && c != '\n') || byte >= 0x7F) ? c : '?';
    }
  }
  return out;
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : showAsUtf8(text)) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (code < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string xmlEscape(const std::string& text) { return markupEscape(text, "&apos;", false); }

std::string htmlEscape(const std::string& text) { return markupEscape(text, "&#39;", true); }

void appendScriptSafeJson(std::string& out, std::string_view json) {
  // Runs between the '<' are copied whole; a '<' is rare, and the string
  // grows for it as it must.
  out.reserve(out.size() + json.size());
  std::size_t from = 0;
  for (std::size_t at = json.find('<'); at != std::string_view::npos; at = json.find('<', from)) {
    out.append(json.substr(from, at - from));
    out += "\\u003c";
    from = at + 1;
  }
  out.append(json.substr(from));
}

}  // namespace startset
