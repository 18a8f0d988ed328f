#include "rooms/json_report.h"

#include <cstdio>

namespace startset {
namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

template <class T>
std::string orNull(const std::optional<T>& value) {
  return value ? number(*value) : "null";
}

std::string boolean(bool value) { return value ? "true" : "false"; }

// Members joined into an object: {"a": 1, "b": 2}.
class Object {
 public:
  Object& add(const char* name, const std::string& json) {
    text_ += (text_.empty() ? "{" : ", ") + jsonString(name) + ": " + json;
    return *this;
  }
  std::string str() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

// Elements one to a line, indented, for arrays of objects.
std::string lines(const std::vector<std::string>& elements) {
  if (elements.empty()) return "[]";
  std::string text = "[\n";
  for (std::size_t i = 0; i < elements.size(); ++i)
    text += "  " + elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
  return text + "]";
}

std::string inline_(const std::vector<std::string>& elements) {
  std::string text = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) text += (i ? ", " : "") + elements[i];
  return text + "]";
}

std::string tileJson(const TileSurvey& tile) {
  Object o;
  o.add("row", number(tile.row)).add("col", number(tile.col));
  o.add("kind", jsonString(tileKindName(tile.kind)));
  o.add("floor", orNull(tile.floor)).add("ceiling", orNull(tile.ceiling));
  o.add("slope",
        tile.slope ? Object().add("x", number(tile.slope->x)).add("z", number(tile.slope->z)).str()
                   : "null");
  o.add("doorTo", orNull(tile.doorTo));
  o.add("roomBelow", orNull(tile.roomBelow)).add("roomAbove", orNull(tile.roomAbove));
  o.add("kill", boolean(tile.kill));
  o.add("trigger", tile.trigger ? Object()
                                      .add("kind", jsonString(tile.trigger->kind))
                                      .add("endsLevel", boolean(tile.trigger->endsLevel))
                                      .add("current", boolean(tile.trigger->current))
                                      .str()
                                : "null");
  o.add("verdict", jsonString(verdictName(tile.verdict)));
  std::vector<std::string> reasons;
  for (const std::string& reason : tile.reasons) reasons.push_back(jsonString(reason));
  o.add("reasons", inline_(reasons));
  return o.str();
}

std::string roomSummaryJson(const RoomSummary& room) {
  Object o;
  o.add("room", number(room.room)).add("index", number(room.index));
  o.add("x", number(room.x)).add("z", number(room.z));
  o.add("yTop", number(room.yTop)).add("yBottom", number(room.yBottom));
  o.add("rows", number(room.rows)).add("cols", number(room.cols));
  o.add("water", boolean(room.water)).add("alternate", orNull(room.alternate));
  std::vector<std::string> doors;
  for (int door : room.doorsTo) doors.push_back(number(door));
  o.add("doorsTo", inline_(doors)).add("startTiles", number(room.startTiles));
  return o.str();
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (code < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      out += escape;
    } else {
      out += c;  // UTF-8 passes through as it is
    }
  }
  return out + "\"";
}

std::string levelJson(const LevelSurvey& level) {
  std::vector<std::string> rooms;
  for (const RoomSummary& room : level.rooms) rooms.push_back(roomSummaryJson(room));
  std::string lara = "null";
  if (level.lara) {
    const LaraPlace& l = *level.lara;
    lara = Object()
               .add("room", number(l.room))
               .add("row", orNull(l.row))
               .add("col", orNull(l.col))
               .add("x", number(l.x))
               .add("y", number(l.y))
               .add("z", number(l.z))
               .str();
  }
  return Object()
             .add("layout", jsonString(level.layout == Layout::kTub ? "tub" : "standard"))
             .add("rooms", lines(rooms))
             .add("lara", lara)
             .str() +
         "\n";
}

std::string roomJson(const RoomSurvey& room) {
  std::vector<std::string> tiles;
  for (const TileSurvey& tile : room.tiles) tiles.push_back(tileJson(tile));
  return Object()
             .add("room", number(room.summary.room))
             .add("index", number(room.summary.index))
             .add("rows", number(room.summary.rows))
             .add("cols", number(room.summary.cols))
             .add("tiles", lines(tiles))
             .str() +
         "\n";
}

std::string checkJson(const TileCheck& check) {
  const StartWrite& w = check.writes;
  std::string landsIn = "null";
  if (check.landsIn) {
    landsIn = Object()
                  .add("room", number(check.landsIn->room))
                  .add("row", number(check.landsIn->row))
                  .add("col", number(check.landsIn->col))
                  .add("y", number(check.landsIn->y))
                  .str();
  }
  std::string suggestion = "null";
  if (check.suggestion) {
    suggestion = Object()
                     .add("room", number(check.suggestion->room))
                     .add("row", number(check.suggestion->row))
                     .add("col", number(check.suggestion->col))
                     .str();
  }
  std::vector<std::string> reasons;
  for (const std::string& reason : check.tile.reasons) reasons.push_back(jsonString(reason));
  return Object()
             .add("room", number(check.room))
             .add("row", number(check.row))
             .add("col", number(check.col))
             .add("writes", Object()
                                .add("room", number(w.room))
                                .add("x", number(w.x))
                                .add("y", number(w.y))
                                .add("z", number(w.z))
                                .str())
             .add("tile", tileJson(check.tile))
             .add("verdict", jsonString(verdictName(check.tile.verdict)))
             .add("reasons", inline_(reasons))
             .add("landsIn", landsIn)
             .add("suggestion", suggestion)
             .str() +
         "\n";
}

std::string positionJson(const std::vector<PositionHit>& hits, std::int32_t x, std::int32_t z) {
  std::vector<std::string> rooms;
  for (const PositionHit& hit : hits) {
    rooms.push_back(Object()
                        .add("room", number(hit.place.room))
                        .add("index", number(hit.place.room - 1))
                        .add("row", number(hit.place.row))
                        .add("col", number(hit.place.col))
                        .add("kind", jsonString(tileKindName(hit.kind)))
                        .add("floor", orNull(hit.floor))
                        .str());
  }
  return Object().add("x", number(x)).add("z", number(z)).add("rooms", lines(rooms)).str() + "\n";
}

}  // namespace startset
