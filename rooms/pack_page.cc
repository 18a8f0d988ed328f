/*
 * Builds a pack's table page in two stages: each level is reduced at once to a JSON row of text,
 * and rendering puts the gathered rows into the markup. The rows and their count are the only
 * state kept between calls, so a level need not outlive its own call. Missing values become null
 * rather than empty text.
 */
#include "rooms/pack_page.h"

#include <cstdio>
#include <string_view>

#include "rooms/escape.h"
#include "rooms/html_page.h"
#include "rooms/pack_page_assets.h"
#include "rooms/page_parts_assets.h"
#include "rooms/words.h"

namespace startset {
namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

std::string stringOrNull(bool present, const std::string& text) {
  return present ? jsonString(text) : "null";
}

}  // namespace

// A '%' is escaped as well, so a path must come here unescaped: "a%20b" would turn into "a%2520b".
std::string urlPath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += c;
      continue;
    }
    // Room for '%', two hex digits and the terminator. The unsigned cast below keeps a byte such
    // as 0xC3 from widening to FFFFFFC3 where char is signed.
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
    out += escape;
  }
  return out;
}

void PackPage::add(const PackLevel& level, const std::string& page) {
  const bool read = level.readable();
  std::string lara;
  if (level.lara) {
    lara = roomName(level.lara->room);
    // `zi` alone is tested, so `xi` must be set whenever it is. Both count from 0 and are shown
    // from 1.
    if (level.lara->zi)
      lara += ", row " + number(*level.lara->zi + 1) + ", col " + number(*level.lara->xi + 1);
  } else if (read) {
    lara = "no start item";
  }
  std::string outcome;
  if (level.start && level.start->landing)
    outcome = outcomeWord(level.start->landing->outcome);
  else if (read)
    outcome = level.lara ? "no tile to start on" : "no start";
  // Console, location and world all hang on this one value, so a row has all three or null for
  // each.
  const std::optional<TileNotations>& n = level.notations.named;
  const std::string world = n ? "x " + number(n->x) + ", y " + number(n->y) + ", z " +
                                    number(n->z) + ", " + roomName(n->room)
                              : "";
  std::string row = "{\"name\":" + jsonString(level.name);
  row += ",\"verdict\":" + jsonString(read ? verdictName(level.verdict) : "unreadable");
  row += ",\"outcome\":" + stringOrNull(read, outcome);
  row += ",\"good\":" + (read ? number(level.goodTiles) : "null");
  row += ",\"caution\":" + (read ? number(level.cautionTiles) : "null");
  row += ",\"lara\":" + jsonString(lara);
  row += ",\"console\":" + stringOrNull(n.has_value(), n ? n->console : "");
  row += ",\"location\":" + stringOrNull(n.has_value(), n ? n->location : "");
  row += ",\"world\":" + stringOrNull(n.has_value(), world);
  row += ",\"damage\":" + stringOrNull(!read, level.damage);
  row += ",\"page\":" + stringOrNull(!page.empty(), page) + "}";
  // The separator goes before a row, so no comma trails after the last one.
  rows_ += (count_ == 0 ? "\n" : ",\n") + row;
  ++count_;
}

// Leaves the rows as they are. With no level added the data is still a valid, empty array.
std::string PackPage::render() const {
  const std::string count = number(count_);
  std::string page;
  fillMarkup(page, kPackMarkup,
             {{"@COUNT@", count},
              {"@STYLE@", kPackStyle},
              {"@NOTATIONSCRIPT@", kNotationScript},
              {"@SCRIPT@", kPackScript},
              {"@DATA@", {}, [&] { appendScriptSafeJson(page, "[" + rows_ + "\n]"); }}});
  return page;
}

}  // namespace startset
