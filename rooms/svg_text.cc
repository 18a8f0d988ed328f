#include "rooms/svg_text.h"

#include <string>

namespace startset {
namespace {

std::string num(std::int64_t value) { return std::to_string(value); }

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) {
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
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        out += (byte < 0x20 && c != '\t' && c != '\n') || byte >= 0x7F ? '?' : c;
    }
  }
  return out;
}

std::string describeTile(const TileSurvey& tile) {
  std::string out = "Row " + num(tile.row) + ", column " + num(tile.col) + ": ";
  switch (tile.kind) {
    case TileKind::kWall: out += "wall"; break;
    case TileKind::kOutside: out += "outside the room"; break;
    case TileKind::kDoor:
      out += "doorway to room " + (tile.doorTo ? num(*tile.doorTo) : std::string("?"));
      break;
    case TileKind::kPit:
      out += "floor open to room " + (tile.roomBelow ? num(*tile.roomBelow) : std::string("?")) +
             " below";
      break;
    case TileKind::kFloor:
      out += "floor";
      break;
  }
  if (tile.floor) out += " at y " + num(*tile.floor);
  if (tile.slope) out += ", slope x " + num(tile.slope->x) + " z " + num(tile.slope->z);
  if (tile.ceiling) out += ", ceiling at y " + num(*tile.ceiling);
  if (tile.roomAbove) out += ", open to room " + num(*tile.roomAbove) + " above";
  if (tile.kill) out += ", kills Lara";
  if (tile.trigger) {
    out += ", " + tile.trigger->kind;
    if (tile.trigger->endsLevel) out += " ending the level";
    if (tile.trigger->current) out += " with a current";
  }
  if (!tile.damage.empty()) out += ", ? " + tile.damage;
  if (tile.lara) out += ", Lara's start";
  out += std::string("; ") + verdictName(tile.verdict);
  if (!tile.reasons.empty()) out += ": " + joined(tile.reasons, ", ");
  return out;
}

std::string describeRoom(const RoomSummary& room) {
  std::string out = "Room " + num(room.room) + " (index " + num(room.index) + "): x " +
                    num(room.x) + ", z " + num(room.z) + ", " + num(room.rows) + " rows x " +
                    num(room.cols) + " columns, y " + num(room.yTop) + " to " +
                    num(room.yBottom);
  if (room.water) out += ", water";
  if (room.alternate) out += ", alternate room " + num(*room.alternate);
  if (!room.doorsTo.empty()) {
    std::vector<std::string> doors;
    for (const int door : room.doorsTo) doors.push_back(num(door));
    out += ", doorways to " + joined(doors, ", ");
  }
  out += "; " + num(room.startTiles) + " start tiles";
  return out;
}

std::string describeLara(const LaraPlace& lara) {
  std::string out = "Lara's start: room " + num(lara.room);
  if (lara.row && lara.col) out += ", row " + num(*lara.row) + ", column " + num(*lara.col);
  out += " (x " + num(lara.x) + ", y " + num(lara.y) + ", z " + num(lara.z) + ")";
  return out;
}

}  // namespace startset
