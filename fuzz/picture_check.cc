/*
 * Checks a drawn picture as plain text, without an XML parser, and describes the first property
 * that fails. pictureViolation goes from the cheap checks to the dear ones: size, opening text,
 * then width and height through svgAttribute, and last the walk over the tags in unbalancedTag. An
 * empty string means that the check passed, both inside and towards the caller.
 */
#include "fuzz/picture_check.h"

#include <cstdint>
#include <vector>

#include "rooms/svg.h"

namespace startset::testing {
namespace {

// The number in attribute `name` of the <svg> element, or -1.
std::int64_t svgAttribute(const std::string& svg, const std::string& name) {
  const std::size_t element = svg.find("<svg ");
  if (element == std::string::npos) return -1;
  // The leading space keeps a name from matching the tail of a longer one, as width would in
  // stroke-width.
  const std::size_t at = svg.find(" " + name + "=\"", element);
  if (at == std::string::npos || at > svg.find('>', element)) return -1;
  std::int64_t value = 0;
  // The 3 covers the space, the equals sign and the opening quote around the name.
  std::size_t i = at + name.size() + 3;
  if (i >= svg.size() || svg[i] < '0' || svg[i] > '9') return -1;
  // Growth stops once value reaches 2^40, so a long run of digits cannot overflow it.
  for (; i < svg.size() && svg[i] >= '0' && svg[i] <= '9' && value < (1LL << 40); ++i)
    value = value * 10 + (svg[i] - '0');
  return value;
}

// Empty when every start tag has its end tag, in order.
std::string unbalancedTag(const std::string& svg) {
  std::vector<std::string> open;
  std::size_t at = svg.find('<');
  while (at != std::string::npos) {
    const std::size_t end = svg.find('>', at);
    if (end == std::string::npos) return "a tag without its '>'";
    const std::string tag = svg.substr(at + 1, end - at - 1);
    if (tag.empty()) return "an empty tag";
    // The declaration has no end tag and is not pushed; it may stand only at offset 0.
    if (tag[0] == '?') {
      if (at != 0) return "a declaration after the start";
    } else if (tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1))
        return "</" + tag.substr(1) + "> closes " +
               (open.empty() ? "nothing" : "<" + open.back() + ">");
      open.pop_back();
      // The root has just closed, so a further '<' of whatever kind is an error.
      if (open.empty() && svg.find('<', end) != std::string::npos)
        return "an element after the root";
    } else if (tag.back() != '/') {
      // The name ends at the first space; without one, find gives npos and substr takes the whole
      // tag. Tags ending in '/' close themselves and are never pushed.
      open.push_back(tag.substr(0, tag.find(' ')));
    }
    at = svg.find('<', end);
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  return "";
}

}  // namespace

std::string pictureViolation(const std::string& svg) {
  if (svg.size() > kMaxPictureBytes)
    return std::to_string(svg.size()) + " bytes, more than " + std::to_string(kMaxPictureBytes);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // does not scan the picture.
  if (svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0) != 0)
    return "no XML declaration and <svg> at the start";
  for (const char* name : {"width", "height"}) {
    const std::int64_t value = svgAttribute(svg, name);
    // A missing or non-numeric attribute comes back as -1 and fails here as well.
    if (value < 1 || value > kMaxPicturePixels)
      return std::string(name) + " " + std::to_string(value) + " outside 1.." +
             std::to_string(kMaxPicturePixels);
  }
  return unbalancedTag(svg);
}

}  // namespace startset::testing
