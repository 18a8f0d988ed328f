#include "rooms/page_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/tiles.h"
#include "level/units.h"
#include "rooms/escape.h"
#include "rooms/notations.h"
#include "rooms/paint.h"
#include "rooms/plan_layout.h"
#include "rooms/tile_label.h"
#include "rooms/words.h"

namespace startset {
namespace {

std::string num(std::int64_t value) { return std::to_string(value); }

std::string join(const std::vector<std::string>& items, char separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

// A JSON array of items already written as JSON. Built by appending: MinGW's
// GCC 12 misreads a literal plus a temporary as an overlapping copy.
std::string jsonArray(const std::vector<std::string>& items) {
  return std::string("[").append(join(items, ',')).append("]");
}

// The reasons of every tile, as lists of texts that many tiles share. A
// number that is the same wherever a list is used goes back into its text.
class ReasonLists {
 public:
  // Adds a tile's reasons; returns the tile's place for appendTileEntry.
  std::size_t add(const TileSurvey& tile) {
    // Most tiles have no reason: their list, once made, is taken without a search.
    if (tile.reasons.empty() && noReasons_) {
      tileList_.push_back(static_cast<std::uint32_t>(*noReasons_));
      tileNumbers_.push_back(static_cast<std::uint32_t>(numbers_.size()));
      return tileList_.size() - 1;
    }
    // A tile with the reasons (and damage) of the one before takes its list
    // and numbers: their words are the same.
    if (sameAsLast(tile)) {
      tileList_.push_back(last_->list);
      tileNumbers_.push_back(static_cast<std::uint32_t>(numbers_.size()));
      for (std::size_t i = last_->from; i < last_->from + last_->count; ++i) {
        if (numbers_[i] == kNarrowWide) wide_[numbers_.size()] = wide_.at(i);
        numbers_.push_back(numbers_[i]);
      }
      return tileList_.size() - 1;
    }
    std::vector<std::string> words;
    std::vector<std::int64_t> numbers;
    for (const Reason& reason : tile.reasons) {
      Phrase phrase = reasonPhrase(reason, tile);
      words.push_back(std::move(phrase.words));
      numbers.insert(numbers.end(), phrase.numbers.begin(), phrase.numbers.end());
    }
    const auto [it, added] = index_.try_emplace(words, lists_.size());
    if (added) lists_.push_back({words, numbers, std::vector<bool>(numbers.size(), true)});
    if (words.empty()) noReasons_ = it->second;
    List& list = lists_[it->second];
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i] != list.first[i]) list.same[i] = false;
    tileList_.push_back(static_cast<std::uint32_t>(it->second));
    tileNumbers_.push_back(static_cast<std::uint32_t>(numbers_.size()));
    for (const std::int64_t number : numbers) {
      // Most numbers fit 32 bits; the few that do not are kept aside.
      if (number > kNarrowWide && number <= std::numeric_limits<std::int32_t>::max()) {
        numbers_.push_back(static_cast<std::int32_t>(number));
      } else {
        wide_[numbers_.size()] = number;
        numbers_.push_back(kNarrowWide);
      }
    }
    last_ = Last{tile.reasons, tile.damage, tileList_.back(), tileNumbers_.back(),
                 numbers_.size() - tileNumbers_.back()};
    return tileList_.size() - 1;
  }

  // "list,n,n" in base 36 onto `out`: the list and the numbers that differ.
  void appendTileEntry(std::string& out, std::size_t tile) const {
    const std::size_t listIndex = tileList_[tile];
    const List& list = lists_[listIndex];
    const std::size_t first = tileNumbers_[tile];
    const std::size_t end =
        tile + 1 < tileNumbers_.size() ? tileNumbers_[tile + 1] : numbers_.size();
    appendBase36(out, static_cast<std::int64_t>(listIndex));
    for (std::size_t i = 0; i < end - first; ++i) {
      if (list.same[i]) continue;
      out += ',';
      appendBase36(out, number(first + i));
    }
  }

  // [["text", ...], ...] with the marks of the numbers that differ.
  std::string json() const {
    std::vector<std::string> lists;
    for (const List& list : lists_) {
      std::size_t slot = 0;
      std::vector<std::string> texts;
      for (const std::string& words : list.words) {
        std::string text;
        for (const char c : words) {
          if (c != kNumberMark) {
            text += c;
          } else {
            if (list.same[slot])
              text += num(list.first[slot]);
            else
              text += c;
            ++slot;
          }
        }
        texts.push_back(jsonString(text));
      }
      lists.push_back(jsonArray(texts));
    }
    return jsonArray(lists);
  }

 private:
  bool sameAsLast(const TileSurvey& tile) const {
    if (!last_ || last_->reasons.size() != tile.reasons.size()) return false;
    const Damage& a = last_->damage;
    const Damage& b = tile.damage;
    if (a.code != b.code || a.a != b.a || a.b != b.b || a.step != b.step || a.room != b.room)
      return false;
    for (std::size_t i = 0; i < tile.reasons.size(); ++i) {
      const Reason& x = last_->reasons[i];
      const Reason& y = tile.reasons[i];
      if (x.code != y.code || x.a != y.a || x.b != y.b) return false;
    }
    return true;
  }
  // The last tile whose words were made: its reasons and damage, its list and
  // where its numbers are in numbers_.
  struct Last {
    std::vector<Reason> reasons;
    Damage damage;
    std::uint32_t list;
    std::size_t from, count;
  };
  std::optional<Last> last_;
  struct List {
    std::vector<std::string> words;
    std::vector<std::int64_t> first;  // the numbers of the first tile using it
    std::vector<bool> same;           // true where every tile has that number
  };
  std::map<std::vector<std::string>, std::size_t> index_;
  std::vector<List> lists_;
  std::optional<std::size_t> noReasons_;  // the list of a tile without reasons, once made
  // By tile: its list, and where its numbers begin in numbers_.
  std::vector<std::uint32_t> tileList_;
  std::vector<std::uint32_t> tileNumbers_;
  std::vector<std::int32_t> numbers_;
  static constexpr std::int32_t kNarrowWide = std::numeric_limits<std::int32_t>::min();
  std::map<std::size_t, std::int64_t> wide_;  // by place in numbers_, where it holds kNarrowWide

  std::int64_t number(std::size_t at) const {
    return numbers_[at] == kNarrowWide ? wide_.at(at) : numbers_[at];
  }
};

// Where a start on the tile ends, onto `out`: nothing for nowhere, the
// floor's y alone when she stays on the tile, else "room,zi,xi,y"; base 36.
void appendLanding(std::string& out, const TileSurvey& tile, int room) {
  if (!tile.landing) return;
  const Landing& landing = *tile.landing;
  if (landing.tile.room != room || landing.tile.zi != tile.zi || landing.tile.xi != tile.xi) {
    for (const std::int64_t value :
         {std::int64_t{landing.tile.room}, landing.tile.zi, landing.tile.xi}) {
      appendBase36(out, value);
      out += ',';
    }
  }
  appendBase36(out, landing.y);
}

struct RoomTiles {
  std::string kinds, paints, verdicts, landings;
  std::string labels, heights;         // a tile's label, and its floor in clicks in base 36
  std::vector<std::uint32_t> reasons;  // places in ReasonLists
  std::int64_t lara = -1;              // the tile's place from zi 0, xi 0 on
  std::string consoleHeights;          // y=text;... of each landing y the console gives exactly
};

// The console's text and point, base 36, for each tile along one axis from
// `origin`, as "text,point;...", "" for a tile it cannot name. Each tile's low
// edge is put into words once: rooms side by side share their edges.
class ConsoleAxes {
 public:
  std::string axis(std::int32_t origin, std::int64_t count) {
    std::string out;
    for (std::int64_t i = 0; i < count; ++i) {
      if (i > 0) out += ';';
      out += edge(std::int64_t{origin} + i * kTileSize);
    }
    return out;
  }

 private:
  const std::string& edge(std::int64_t low) {
    const auto [at, added] = edges_.try_emplace(low);
    if (added) {
      if (const std::optional<ConsolePoint> point = consolePoint(low)) {
        at->second = point->text + ",";
        appendBase36(at->second, point->at);
      }
    }
    return at->second;
  }
  std::map<std::int64_t, std::string> edges_;
};

// Every tile of the room from zi 0, xi 0 on, xi ascending within a row.
RoomTiles roomTiles(const RoomSurvey& room, ReasonLists& lists) {
  const RoomSummary& summary = room.summary;
  const std::int64_t rows = std::max(summary.rows, 0), cols = std::max(summary.cols, 0);
  RoomTiles out;
  const auto tiles = static_cast<std::size_t>(rows * cols);
  for (std::string* text : {&out.kinds, &out.paints, &out.verdicts}) text->reserve(tiles);
  for (std::string* text : {&out.landings, &out.labels, &out.heights}) text->reserve(2 * tiles);
  out.reasons.reserve(tiles);
  std::map<std::int32_t, std::string> consoleHeights;
  const TileSurvey outside;  // a tile the survey lacks shows as outside the room
  // The ';'-separated strings are written as they grow: no string a tile.
  bool first = true;
  for (std::int64_t zi = 0; zi < rows; ++zi) {
    for (std::int64_t xi = 0; xi < cols; ++xi) {
      const TileSurvey* found = room.at(zi, xi);
      const TileSurvey& tile = found != nullptr ? *found : outside;
      out.kinds += static_cast<char>('0' + static_cast<int>(tile.kind));
      out.paints += static_cast<char>('0' + static_cast<int>(paintOf(tile)));
      out.verdicts += static_cast<char>('0' + static_cast<int>(tile.verdict));
      out.reasons.push_back(static_cast<std::uint32_t>(lists.add(tile)));
      if (!first) {
        out.landings += ';';
        out.labels += ';';
        out.heights += ';';
      }
      first = false;
      appendLanding(out.landings, tile, summary.index);
      if (tile.landing && consoleHeights.count(tile.landing->y) == 0) {
        if (const std::optional<std::string> y = consoleHeight(tile.landing->y))
          consoleHeights.emplace(tile.landing->y, *y);
      }
      out.labels += tileLabel(tile);
      if (const std::optional<std::int64_t> clicks = floorClicks(tile))
        appendBase36(out.heights, *clicks);
      if (tile.lara) out.lara = zi * cols + xi;
    }
  }
  std::vector<std::string> ys;
  for (const auto& [y, text] : consoleHeights) ys.push_back(base36(y) + "=" + text);
  out.consoleHeights = join(ys, ';');
  return out;
}

std::string roomJson(const RoomSummary& summary, const RoomTiles& tiles, const ReasonLists& lists,
                     ConsoleAxes& axes) {
  std::string reasons;
  for (std::size_t i = 0; i < tiles.reasons.size(); ++i) {
    if (i > 0) reasons += ';';
    lists.appendTileEntry(reasons, tiles.reasons[i]);
  }
  return "{\"n\":" + num(summary.index + 1) + ",\"x\":" + num(tileIndexAt(summary.originX, 0)) +
         ",\"z\":" + num(tileIndexAt(summary.originZ, 0)) +
         ",\"rows\":" + num(std::max(summary.rows, 0)) +
         ",\"cols\":" + num(std::max(summary.cols, 0)) +
         ",\"water\":" + (summary.water ? "true" : "false") +
         ",\"alternate\":" + (summary.baseRoom ? "true" : "false") +
         ",\"baseOf\":" + num(summary.baseRoom ? *summary.baseRoom + 1 : 0) +
         ",\"flipsTo\":" + num(summary.alternate ? *summary.alternate + 1 : 0) +
         ",\"closed\":" + (summary.closed ? "true" : "false") +
         ",\"yBottom\":" + num(summary.yBottom) + ",\"start\":" + num(summary.startTiles) +
         ",\"title\":" + jsonString(describeRoom(summary)) + ",\"lara\":" + num(tiles.lara) +
         ",\"k\":\"" + tiles.kinds + "\",\"p\":\"" + tiles.paints + "\",\"v\":\"" + tiles.verdicts +
         "\",\"r\":\"" + reasons + "\",\"l\":\"" + tiles.landings + "\",\"t\":\"" + tiles.labels +
         "\",\"h\":\"" + tiles.heights + "\",\"cx\":\"" +
         axes.axis(summary.originX, std::max(summary.cols, 0)) + "\",\"cz\":\"" +
         axes.axis(summary.originZ, std::max(summary.rows, 0)) + "\",\"cy\":\"" +
         tiles.consoleHeights + "\"}";
}

std::string piecesJson(const CommandPieces& command) {
  return std::string("[")
      .append(jsonString(command.before))
      .append(",")
      .append(jsonString(command.after))
      .append("]");
}

// The names and colours the script shows, in the order of the digits it reads.
std::string namesJson() {
  std::vector<std::string> kinds, verdicts, paints;
  for (const TileKind kind :
       {TileKind::kWall, TileKind::kFloor, TileKind::kDoor, TileKind::kPit, TileKind::kOutside})
    kinds.push_back(jsonString(tileKindName(kind)));
  for (const Verdict verdict : {Verdict::kGood, Verdict::kCaution, Verdict::kBad})
    verdicts.push_back(jsonString(verdictName(verdict)));
  for (const PaintRow& row : paintRows()) {
    paints.push_back("{\"colour\":" + jsonString(row.colour) + ",\"name\":" + jsonString(row.name) +
                     ",\"refines\":" + (row.refinesKind ? "true" : "false") + ",\"dark\":" +
                     (row.dark ? "true" : "false") + ",\"ink\":" + jsonString(inkOn(row)) + "}");
  }
  return "\"kinds\":[" + join(kinds, ',') + "],\"verdicts\":[" + join(verdicts, ',') +
         "],\"paints\":[" + join(paints, ',') + "],\"marks\":{\"lara\":" + jsonString(kMarks.lara) +
         ",\"above\":" + jsonString(kMarks.above) + ",\"caution\":" + jsonString(kMarks.caution) +
         ",\"closed\":" + jsonString(kMarks.closed) + ",\"dryRoom\":" + jsonString(kMarks.dryRoom) +
         ",\"waterRoom\":" + jsonString(kMarks.waterRoom) + "}";
}

// The plan as the pictures lay it out, in pixels: [room, x, y, width, height,
// inset] a room in drawing order, [x, y, text] a label, [across x, at,
// units skipped] a break.
std::string planJson(const LevelSurvey& survey) {
  const PlanLayout plan = layOutPlan(survey);
  std::vector<std::string> boxes, labels, breaks;
  for (const PlanBox& box : plan.boxes) {
    boxes.push_back(jsonArray({num(box.room->index), num(box.x), num(box.y), num(box.width),
                               num(box.height), num(box.inset)}));
  }
  for (const PlanLabel& label : plan.labels)
    labels.push_back(jsonArray({num(label.x), num(label.y), jsonString(label.text)}));
  for (const PlanBreak& gap : plan.breaks) {
    breaks.push_back(jsonArray({gap.acrossX ? "true" : "false", num(gap.at), num(gap.skipped)}));
  }
  const std::string lara =
      plan.lara ? jsonArray({num(plan.lara->first), num(plan.lara->second)}) : "null";
  return "{\"width\":" + num(plan.width) + ",\"height\":" + num(plan.height) +
         ",\"top\":" + num(plan.top) + ",\"margin\":" + num(plan.margin) +
         ",\"laidOut\":" + num(static_cast<std::int64_t>(plan.laidOut)) + ",\"boxes\":[" +
         join(boxes, ',') + "],\"labels\":[" + join(labels, ',') + "],\"breaks\":[" +
         join(breaks, ',') + "],\"lara\":" + lara + "}";
}

}  // namespace

void appendBase36(std::string& out, std::int64_t value) {
  if (value == 0) {
    out += '0';
    return;
  }
  const bool negative = value < 0;
  // Digits of the magnitude, least significant first; no overflow at the minimum.
  char digits[16];  // 13 digits at most and a sign
  std::size_t count = 0;
  while (value != 0) {
    const auto digit = static_cast<int>(negative ? -(value % 36) : value % 36);
    digits[count++] = "0123456789abcdefghijklmnopqrstuvwxyz"[digit];
    value /= 36;
  }
  if (negative) digits[count++] = '-';
  std::reverse(digits, digits + count);
  out.append(digits, count);
}

std::string base36(std::int64_t value) {
  std::string out;
  appendBase36(out, value);
  return out;
}

void writePageData(LevelSurvey survey, int roomCount, const PageRoom& room,
                   const std::string& level, Shell nativeShell,
                   const std::function<void(std::size_t)>& expect, const PageWrite& write) {
  ReasonLists lists;
  std::vector<RoomTiles> tiles;
  survey.rooms.clear();
  for (int index = 0; index < roomCount; ++index) {
    const RoomSurvey& surveyed = room(index);
    tiles.push_back(roomTiles(surveyed, lists));
    survey.rooms.push_back(surveyed.summary);
  }
  std::string lara = "null";
  if (survey.lara) {
    lara = "{\"room\":" + num(survey.lara->room) + ",\"x\":" + num(survey.lara->x) +
           ",\"z\":" + num(survey.lara->z) + ",\"text\":" + jsonString(describeLara(*survey.lara)) +
           "}";
  }
  std::string head =
      "{\"level\":" + jsonString(level) + ",\"tileSize\":" + num(kTileSize) + ",\"native\":\"" +
      (nativeShell == Shell::kCmd ? "cmd" : "sh") +
      "\",\"commands\":{\"sh\":" + piecesJson(commandPieces(level, Shell::kPosixSh)) +
      ",\"cmd\":" + piecesJson(commandPieces(level, Shell::kCmd)) + "},\"lara\":" + lara + "," +
      namesJson() + ",\"plan\":" + planJson(survey) + ",\"lists\":" + lists.json() + ",\"rooms\":[";
  // About what the rooms' parts take: their texts, and a tile's reasons in a
  // few characters for the list and each of its numbers.
  std::size_t size = head.size() + 2;
  for (const RoomTiles& part : tiles) {
    size += 512 + part.kinds.size() + part.paints.size() + part.verdicts.size() +
            part.landings.size() + part.labels.size() + part.heights.size() +
            16 * part.reasons.size();
  }
  expect(size);
  write(head);
  // Each room's part goes out as it is made, and what it was made from with it.
  ConsoleAxes axes;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (i > 0) write(",");
    write(roomJson(survey.rooms[i], tiles[i], lists, axes));
    tiles[i] = RoomTiles{};
  }
  write("]}");
}

}  // namespace startset
