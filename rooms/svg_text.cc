/*
 * Escapes text for XML and puts survey results into one-line descriptions of a tile, a room or
 * Lara's start. Rooms, rows and columns come in as indexes from 0 and go out as numbers from 1;
 * only the bracketed index in describeRoom still counts from 0. The descriptions come back
 * unescaped, so xmlEscape is a separate step for whoever puts them into XML.
 */
#include "rooms/svg_text.h"

#include <string>
#include <vector>

#include "level/tiles.h"
#include "rooms/text_report.h"

namespace startset {
namespace {

std::string num(std::int64_t value) { return std::to_string(value); }

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) {
    // Looks at the text so far, not at the position, so empty parts at the front add no separator.
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

}  // namespace

std::string xmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up compare as 128 to 255 whatever the sign of char.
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
        out += "&apos;";
        break;
      default:
        out += (byte < 0x20 && c != '\t' && c != '\n') || byte >= 0x7F ? '?' : c;
    }
  }
  return out;
}

std::string tileTitle(const TileSurvey& tile) {
  std::string out =
      "Row " + num(tile.zi + 1) + ", col " + num(tile.xi + 1) + ": " + describeTile(tile);
  if (tile.lara) out += ", Lara's start";
  out += std::string("; ") + verdictName(tile.verdict);
  if (!tile.reasons.empty()) out += ": " + joined(reasonTexts(tile), "; ");
  return out;
}

std::string describeRoom(const RoomSummary& room) {
  std::string out = "Room " + num(room.index + 1) + " (index " + num(room.index) + "): origin x " +
                    num(room.originX) + ", z " + num(room.originZ) + ", " + num(room.rows) +
                    " rows x " + num(room.cols) + " cols, y " + num(room.yTop) + " to " +
                    num(room.yBottom);
  if (room.water) out += ", water";
  // Asks whether a value is present, so index 0 counts and prints as room 1.
  if (room.baseRoom) out += ", alternate of room " + num(*room.baseRoom + 1);
  if (room.alternate) out += ", flips to room " + num(*room.alternate + 1);
  if (room.closed) out += ", closed: no way out";
  if (!room.doorsTo.empty()) {
    std::vector<std::string> doors;
    for (const int door : room.doorsTo) doors.push_back(num(door + 1));
    out += ", doorways to " + joined(doors, ", ");
  }
  out += "; " + num(room.startTiles) + " start tiles";
  return out;
}

std::string describeLara(const LaraPlace& lara) {
  std::string out = "Lara's start: room " + num(lara.room + 1);
  if (lara.zi && lara.xi) out += ", row " + num(*lara.zi + 1) + ", col " + num(*lara.xi + 1);
  out += " (x " + num(lara.x) + ", y " + num(lara.y) + ", z " + num(lara.z) + ")";
  return out;
}

}  // namespace startset
