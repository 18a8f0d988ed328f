// Texts made safe inside the documents the views write: JSON strings, XML
// and HTML character data and attribute values.
#pragma once

#include <string>
#include <string_view>

namespace startset {

// `text` as a JSON string, quotes included. UTF-8 passes through as it is; a
// byte outside valid UTF-8 becomes the text \xHH, so the string stays UTF-8.
std::string jsonString(const std::string& text);

// `text` as XML character data or attribute value. Bytes that XML 1.0 does not
// allow (control characters) and bytes outside ASCII become '?', so that no
// input makes the document ill-formed.
std::string xmlEscape(const std::string& text);

// `text` as HTML character data or attribute value: & < > " ' escaped, every
// other byte kept (the page is UTF-8).
std::string htmlEscape(const std::string& text);

// A JSON document made safe inside a <script> element: every '<' becomes
// \u003c, which only strings can hold, so no "</script>" or "<!--" survives.
// It is appended to `out`, so that a page holds its data only once.
void appendScriptSafeJson(std::string& out, std::string_view json);

}  // namespace startset
