/*
 * Turns survey results into JSON text by joining strings, from the inside out: small helpers make
 * each value, Object joins the members, and the functions outside the unnamed namespace wrap the
 * result in a document. A member whose value is missing is written as null and not left out, so
 * each kind of object has the same members every time. Values indexed from 0 in the survey are
 * mostly raised by one for people to read, and "index" beside a "room" keeps the raw one. A pack's
 * document comes in pieces, which join into valid JSON only in the order head, levels, tail.
 */
#include "rooms/json_report.h"

#include "level/first_frames.h"
#include "level/tiles.h"
#include "rooms/escape.h"
#include "rooms/notations.h"
#include "rooms/words.h"

namespace startset {
namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

// T must convert to std::int64_t. A value that is present but 0 gives "0", since only its absence
// gives null.
template <class T>
std::string orNull(const std::optional<T>& value) {
  return value ? number(*value) : "null";
}

std::string boolean(bool value) { return value ? "true" : "false"; }

// Members joined into an object: {"a": 1, "b": 2}.
class Object {
 public:
  // `json` must already be JSON, for it goes in as it stands: text has to pass through jsonString
  // first, while numbers, null and nested objects are ready. Nothing checks for a name added
  // twice.
  Object& add(const char* name, const std::string& json) {
    // An empty text_ marks the first member, which opens the brace; later ones bring their own
    // comma.
    text_ += (text_.empty() ? "{" : ", ") + jsonString(name) + ": " + json;
    return *this;
  }
  // The closing brace goes on the returned copy only, so members can still be added after a call.
  std::string str() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  // The members so far, with the opening brace but without the closing one.
  std::string text_;
};

// A document's first member: the format it is written in.
Object document() {
  // add returns a reference to the temporary, and returning by value copies it before the
  // temporary ends. Keeping such a reference past the statement would leave it dangling.
  return Object().add(
      "formatVersion",
      Object().add("major", number(kJsonFormatMajor)).add("minor", number(kJsonFormatMinor)).str());
}

// Elements one to a line, indented, for arrays of objects.
std::string lines(const std::vector<std::string>& elements) {
  // Without this an empty list would come out as a bracket pair split over two lines.
  if (elements.empty()) return "[]";
  std::string text = "[\n";
  // JSON allows no comma after the last element, so that one gets the line break alone. Two
  // elements a and b give "[", "  a,", "  b" and "]", each on its own line.
  for (std::size_t i = 0; i < elements.size(); ++i)
    text += "  " + elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
  return text + "]";
}

// The elements must already be JSON. An empty list gives "[]" with no special case, as the
// separator is written only before the second element and later ones.
std::string inline_(const std::vector<std::string>& elements) {
  std::string text = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) text += (i ? ", " : "") + elements[i];
  return text + "]";
}

// Room numbers from 1 for room indexes.
std::string roomNumberOrNull(const std::optional<int>& index) {
  // Index 0 is a room like the others and gives 1; the test is for presence, not for a value other
  // than zero.
  return index ? number(*index + 1) : "null";
}

// The reasons' words and, beside them, their stable codes.
void addReasons(Object& o, const TileSurvey& tile) {
  // Both lists are filled in the same pass, so entry i of one belongs to entry i of the other.
  std::vector<std::string> reasons, codes;
  for (const Reason& reason : tile.reasons) {
    reasons.push_back(jsonString(reasonText(reason, tile)));
    codes.push_back(jsonString(reasonCodeName(reason.code)));
  }
  o.add("reasons", inline_(reasons)).add("reasonCodes", inline_(codes));
}

std::string tileJson(const TileSurvey& tile) {
  Object o;
  // zi counts rows and xi columns, both from 0: zi 2 and xi 6 are written as row 3, col 7.
  o.add("row", number(tile.zi + 1)).add("col", number(tile.xi + 1));
  o.add("kind", jsonString(tileKindName(tile.kind)));
  o.add("floor", orNull(tile.floor)).add("ceiling", orNull(tile.ceiling));
  o.add("slope",
        tile.slope ? Object().add("x", number(tile.slope->x)).add("z", number(tile.slope->z)).str()
                   : "null");
  // The three links to other rooms are indexes in the survey and go out as room numbers, so they
  // match "room" elsewhere and not "index".
  o.add("doorTo", roomNumberOrNull(tile.doorTo));
  o.add("roomBelow", roomNumberOrNull(tile.roomBelow))
      .add("roomAbove", roomNumberOrNull(tile.roomAbove));
  o.add("kill", boolean(tile.kill));
  o.add("trigger", tile.trigger ? Object()
                                      .add("kind", jsonString(triggerKindName(tile.trigger->type)))
                                      .add("endsLevel", boolean(tile.trigger->endsLevel))
                                      .add("current", boolean(tile.trigger->current))
                                      .str()
                                : "null");
  o.add("verdict", jsonString(verdictName(tile.verdict)));
  addReasons(o, tile);
  return o.str();
}

std::string roomSummaryJson(const RoomSummary& room) {
  Object o;
  o.add("room", number(room.index + 1)).add("index", number(room.index));
  // x and z are what tileIndexAt makes of the origin, while originX and originZ are the origin as
  // the survey holds it.
  o.add("x", number(tileIndexAt(room.originX, 0))).add("z", number(tileIndexAt(room.originZ, 0)));
  o.add("originX", number(room.originX)).add("originZ", number(room.originZ));
  o.add("yTop", number(room.yTop)).add("yBottom", number(room.yBottom));
  o.add("rows", number(room.rows)).add("cols", number(room.cols));
  o.add("water", boolean(room.water)).add("alternate", roomNumberOrNull(room.alternate));
  std::vector<std::string> doors;
  for (int door : room.doorsTo) doors.push_back(number(door + 1));
  o.add("doorsTo", inline_(doors)).add("startTiles", number(room.startTiles));
  o.add("alternateOf", roomNumberOrNull(room.baseRoom)).add("closed", boolean(room.closed));
  return o.str();
}

// Where Lara's start item is, or null.
std::string laraJson(const std::optional<LaraPlace>& lara) {
  if (!lara) return "null";
  // The row and the column may each be missing while the room and the coordinates are still given,
  // so each is tested by itself.
  const LaraPlace& l = *lara;
  return Object()
      .add("room", number(l.room + 1))
      .add("index", number(l.room))
      .add("row", l.zi ? number(*l.zi + 1) : "null")
      .add("col", l.xi ? number(*l.xi + 1) : "null")
      .add("x", number(l.x))
      .add("y", number(l.y))
      .add("z", number(l.z))
      .str();
}

// The tile in the other tools' notations, or null.
std::string notationsJson(const Notations& notations) {
  if (!notations.named) return "null";
  // Two ways of counting rooms meet here: "room" is from 1, but "Room" inside "location" is the
  // index from 0. Room index 4 gives "room": 5 and "Room": 4.
  const TileNotations& n = *notations.named;
  return Object()
      .add("room", number(n.room + 1))
      .add("index", number(n.room))
      .add("x", number(n.x))
      .add("y", number(n.y))
      .add("z", number(n.z))
      .add("console", jsonString(n.console))
      .add("location", Object()
                           .add("X", number(n.x))
                           .add("Y", number(n.y))
                           .add("Z", number(n.z))
                           .add("Room", number(n.room))
                           .str())
      .str();
}

// Why there are no notations, or null when there are.
std::string noNotationsJson(const Notations& notations) {
  if (notations.named) return "null";
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a reason is added. kNoFloor leaves the switch for the return below, which also ends the
  // function on every path.
  switch (notations.whyNone) {
    case NoNotation::kNoFloor:
      break;
    case NoNotation::kOutOfReach:
      return jsonString("outOfReach");
    case NoNotation::kInexactHeight:
      return jsonString("inexactHeight");
  }
  return jsonString("noFloor");
}

std::string packVerdictName(const PackLevel& level) {
  // The verdict of an unreadable level is not looked at; this word stands in its place.
  return level.readable() ? verdictName(level.verdict) : "unreadable";
}

}  // namespace

std::string errorJson(const std::string& code, const std::string& text) {
  return document()
             .add("error",
                  Object().add("code", jsonString(code)).add("text", jsonString(text)).str())
             .str() +
         "\n";
}

std::string levelJson(const LevelSurvey& level) {
  // Rooms keep the order of level.rooms, one object to a line.
  std::vector<std::string> rooms;
  for (const RoomSummary& room : level.rooms) rooms.push_back(roomSummaryJson(room));
  return document()
             .add("layout", jsonString(level.layout == Layout::kTub ? "tub" : "standard"))
             .add("rooms", lines(rooms))
             .add("lara", laraJson(level.lara))
             .str() +
         "\n";
}

std::string roomJson(const RoomSurvey& room) {
  std::vector<std::string> tiles;
  for (const TileSurvey& tile : room.tiles) tiles.push_back(tileJson(tile));
  return document()
             .add("room", number(room.summary.index + 1))
             .add("index", number(room.summary.index))
             .add("rows", number(room.summary.rows))
             .add("cols", number(room.summary.cols))
             .add("originX", number(room.summary.originX))
             .add("originZ", number(room.summary.originZ))
             .add("water", boolean(room.summary.water))
             .add("alternate", roomNumberOrNull(room.summary.alternate))
             .add("alternateOf", roomNumberOrNull(room.summary.baseRoom))
             .add("closed", boolean(room.summary.closed))
             .add("lara", laraJson(room.lara))
             .add("tiles", lines(tiles))
             .str() +
         "\n";
}

std::string checkJson(const TileCheck& check, const Notations& notations) {
  // Room, zi and xi values get one added below, but check.row and check.col are written as they
  // are.
  const StartWrite& w = check.writes;
  std::string landsIn = "null";
  if (check.landsIn) {
    landsIn = Object()
                  .add("room", number(check.landsIn->tile.room + 1))
                  .add("row", number(check.landsIn->tile.zi + 1))
                  .add("col", number(check.landsIn->tile.xi + 1))
                  .add("y", number(check.landsIn->y))
                  .add("outcome", jsonString(outcomeWord(check.landsIn->outcome)))
                  .add("restY", number(check.landsIn->restY))
                  .str();
  }
  std::string suggestion = "null";
  if (check.suggestion) {
    suggestion = Object()
                     .add("room", number(check.suggestion->room + 1))
                     .add("row", number(check.suggestion->zi + 1))
                     .add("col", number(check.suggestion->xi + 1))
                     .str();
  }
  std::vector<std::string> reasons, codes;
  for (const Reason& reason : check.tile.reasons) {
    reasons.push_back(jsonString(reasonText(reason, check.tile)));
    codes.push_back(jsonString(reasonCodeName(reason.code)));
  }
  // The verdict, the reasons and their codes stand twice in the document, inside "tile" and again
  // beside it, both from check.tile. A change to how addReasons writes them has to be made here
  // too, or the two will differ.
  return document()
             .add("room", number(check.room + 1))
             .add("row", number(check.row))
             .add("col", number(check.col))
             .add("writes", Object()
                                .add("room", number(w.room + 1))
                                .add("x", number(w.x))
                                .add("y", number(w.y))
                                .add("z", number(w.z))
                                .str())
             .add("tile", tileJson(check.tile))
             .add("verdict", jsonString(verdictName(check.tile.verdict)))
             .add("reasons", inline_(reasons))
             .add("reasonCodes", inline_(codes))
             .add("landsIn", landsIn)
             .add("suggestion", suggestion)
             .add("notations", notationsJson(notations))
             .add("noNotations", noNotationsJson(notations))
             .str() +
         "\n";
}

// x and z are repeated from the arguments. With no hits "rooms" is an empty list, not null.
std::string positionJson(const std::vector<PositionHit>& hits, std::int32_t x, std::int32_t z) {
  std::vector<std::string> rooms;
  for (const PositionHit& hit : hits) {
    rooms.push_back(Object()
                        .add("room", number(hit.place.room + 1))
                        .add("index", number(hit.place.room))
                        .add("row", number(hit.place.zi + 1))
                        .add("col", number(hit.place.xi + 1))
                        .add("kind", jsonString(tileKindName(hit.kind)))
                        .add("floor", orNull(hit.floor))
                        .str());
  }
  return document().add("x", number(x)).add("z", number(z)).add("rooms", lines(rooms)).str() + "\n";
}

std::string packJsonHead() {
  const std::string head = document().str();
  // Dropping the last character, the closing brace of the finished object, leaves the document
  // open for more members. packJsonTail writes the missing bracket and brace.
  return head.substr(0, head.size() - 1) + ", " + jsonString("levels") + ": [";
}

// `first` is true for the first level alone. The separator goes before each level, so a level can
// be written without knowing whether another follows.
std::string packLevelJson(const PackLevel& level, bool first) {
  Object o;
  o.add("name", jsonString(level.name));
  o.add("verdict", jsonString(packVerdictName(level)));
  o.add("layout", jsonString(level.layout == Layout::kTub ? "tub" : "standard"));
  // The counts of an unreadable level become null, so that they can't be taken for real zeros. Its
  // size and Lara's place depend on their own optionals instead.
  const bool read = level.readable();
  o.add("size", level.size ? number(static_cast<std::int64_t>(*level.size)) : "null");
  o.add("rooms", read ? number(level.rooms) : "null");
  o.add("goodTiles", read ? number(level.goodTiles) : "null");
  o.add("cautionTiles", read ? number(level.cautionTiles) : "null");
  o.add("lara", laraJson(level.lara));
  std::string start = "null";
  if (level.start) {
    const TileSurvey& tile = *level.start;
    Object s;
    s.add("outcome", tile.landing ? jsonString(outcomeWord(tile.landing->outcome)) : "null");
    s.add("verdict", jsonString(verdictName(tile.verdict)));
    addReasons(s, tile);
    s.add("tile", tileJson(tile));
    start = s.str();
  }
  o.add("start", start);
  o.add("notations", notationsJson(level.notations));
  // With no start there is nothing to explain, so this is null as well. With one, exactly one of
  // "notations" and "noNotations" is null.
  o.add("noNotations", level.start ? noNotationsJson(level.notations) : "null");
  o.add("error", read ? "null"
                      : Object()
                            .add("code", jsonString(level.damageCode))
                            .add("text", jsonString(level.damage))
                            .str());
  return (first ? "\n  " : ",\n  ") + o.str();
}

std::string packJsonTail(const PackSummary& summary, bool empty,
                         const std::optional<PackPageFiles>& page) {
  std::string pageJson = "null";
  // An empty error text is what counts as written, and then "error" is null.
  if (page)
    pageJson = Object()
                   .add("file", jsonString(page->page))
                   .add("levels", jsonString(page->levels))
                   .add("written", boolean(page->error.empty()))
                   .add("error", page->error.empty() ? "null" : jsonString(page->error))
                   .str();
  // `empty` must be true exactly when no level was written: the list then closes as "[]", and
  // otherwise the bracket gets a line of its own. The brace at the end closes the object that
  // packJsonHead opened.
  return std::string(empty ? "" : "\n") + "], " + jsonString("summary") + ": " +
         Object()
             .add("levels", number(summary.levels))
             .add("good", number(summary.good))
             .add("caution", number(summary.caution))
             .add("bad", number(summary.bad))
             .add("unreadable", number(summary.unreadable))
             .add("exitStatus", number(static_cast<int>(summary.status())))
             .add("page", pageJson)
             .str() +
         "}\n";
}

}  // namespace startset
