#include "rooms/html_page.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "level/tiles.h"
#include "rooms/html_page_assets.h"
#include "rooms/json_report.h"
#include "rooms/svg_text.h"
#include "rooms/text_report.h"

namespace startset {
namespace {

std::string num(std::int64_t value) { return std::to_string(value); }

// The colour a tile is painted in, as the page's script indexes its palette:
// the tile kinds in kind order, then kill, trigger and damaged floor.
char paintDigit(const TileSurvey& tile) {
  if (!tile.damage.empty()) return '7';
  if (tile.kind == TileKind::kFloor && tile.kill) return '5';
  if (tile.kind == TileKind::kFloor && tile.trigger) return '6';
  return static_cast<char>('0' + static_cast<int>(tile.kind));
}

// Texts and lists of texts that many tiles share, stored once and named by
// their place in a table: the largest levels have 150,000 tiles.
class SharedTexts {
 public:
  int text(const std::string& text) {
    const auto [it, added] = textIndex_.try_emplace(text, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(jsonString(text));
    return it->second;
  }

  int list(const std::vector<std::string>& texts) {
    std::vector<int> indexes;
    for (const std::string& item : texts) indexes.push_back(text(item));
    const auto [it, added] = listIndex_.try_emplace(indexes, static_cast<int>(lists_.size()));
    if (added) lists_.push_back(indexes);
    return it->second;
  }

  std::string textsJson() const { return "[" + join(texts_) + "]"; }

  std::string listsJson() const {
    std::vector<std::string> lists;
    for (const std::vector<int>& list : lists_) {
      std::vector<std::string> items;
      for (const int index : list) items.push_back(num(index));
      lists.push_back("[" + join(items) + "]");
    }
    return "[" + join(lists) + "]";
  }

  static std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ',';
      out += items[i];
    }
    return out;
  }

 private:
  std::map<std::string, int> textIndex_;
  std::vector<std::string> texts_;  // as JSON strings
  std::map<std::vector<int>, int> listIndex_;
  std::vector<std::vector<int>> lists_;
};

// Where a start on the tile ends: null for nowhere, the floor's y alone when
// she stays on the tile, else [room, zi, xi, y].
std::string landingJson(const TileSurvey& tile, int room) {
  if (!tile.landing) return "null";
  const Landing& landing = *tile.landing;
  if (landing.tile.room == room && landing.tile.zi == tile.zi && landing.tile.xi == tile.xi)
    return num(landing.y);
  return "[" + num(landing.tile.room) + "," + num(landing.tile.zi) + "," + num(landing.tile.xi) +
         "," + num(landing.y) + "]";
}

// One room: its place and, column by column, every tile from zi 0, xi 0 on,
// xi ascending within a row.
std::string roomJson(const RoomSurvey& room, SharedTexts& shared) {
  const RoomSummary& summary = room.summary;
  const std::int64_t rows = std::max(summary.rows, 0), cols = std::max(summary.cols, 0);
  std::string kinds, paints, verdicts;
  std::vector<std::string> words, reasons, landings;
  std::int64_t lara = -1;
  const TileSurvey outside;  // a tile the survey lacks shows as outside the room
  for (std::int64_t zi = 0; zi < rows; ++zi) {
    for (std::int64_t xi = 0; xi < cols; ++xi) {
      const TileSurvey* found = room.at(zi, xi);
      const TileSurvey& tile = found != nullptr ? *found : outside;
      kinds += static_cast<char>('0' + static_cast<int>(tile.kind));
      paints += paintDigit(tile);
      verdicts += static_cast<char>('0' + static_cast<int>(tile.verdict));
      words.push_back(num(shared.text(describeTile(tile))));
      reasons.push_back(num(shared.list(reasonTexts(tile))));
      landings.push_back(landingJson(tile, summary.index));
      if (tile.lara) lara = zi * cols + xi;
    }
  }
  return "{\"n\":" + num(summary.index + 1) + ",\"x\":" + num(tileIndexAt(summary.originX, 0)) +
         ",\"z\":" + num(tileIndexAt(summary.originZ, 0)) + ",\"rows\":" + num(rows) +
         ",\"cols\":" + num(cols) + ",\"water\":" + (summary.water ? "true" : "false") +
         ",\"yBottom\":" + num(summary.yBottom) + ",\"start\":" + num(summary.startTiles) +
         ",\"title\":" + jsonString(describeRoom(summary)) + ",\"lara\":" + num(lara) +
         ",\"k\":\"" + kinds + "\",\"p\":\"" + paints + "\",\"v\":\"" + verdicts + "\",\"d\":[" +
         SharedTexts::join(words) + "],\"r\":[" + SharedTexts::join(reasons) + "],\"l\":[" +
         SharedTexts::join(landings) + "]}";
}

std::string templateJson(const CommandTemplate& command) {
  return "[" + jsonString(command.before) + "," + jsonString(command.after) + "]";
}

std::string pageData(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                     const std::string& level, Shell nativeShell) {
  SharedTexts shared;
  std::vector<std::string> roomJsons;
  for (const RoomSurvey& room : rooms) roomJsons.push_back(roomJson(room, shared));
  std::string lara = "null";
  if (survey.lara) {
    lara = "{\"room\":" + num(survey.lara->room) + ",\"x\":" + num(survey.lara->x) +
           ",\"z\":" + num(survey.lara->z) + ",\"text\":" + jsonString(describeLara(*survey.lara)) +
           "}";
  }
  return "{\"level\":" + jsonString(level) + ",\"native\":\"" +
         (nativeShell == Shell::kCmd ? "cmd" : "sh") +
         "\",\"commands\":{\"sh\":" + templateJson(commandTemplate(level, Shell::kPosixSh)) +
         ",\"cmd\":" + templateJson(commandTemplate(level, Shell::kCmd)) + "},\"lara\":" + lara +
         ",\"texts\":" + shared.textsJson() + ",\"lists\":" + shared.listsJson() + ",\"rooms\":[" +
         SharedTexts::join(roomJsons) + "]}";
}

}  // namespace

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
      default:
        out += c;
    }
  }
  return out;
}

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

CommandTemplate commandTemplate(const std::string& level, Shell shell) {
  // Two commands that differ only in their numbers: what they share before
  // and after them is the template.
  const std::string ones = startsetCommand(level, {0, 0, 0}, shell);
  const std::string twos = startsetCommand(level, {1, 1, 1}, shell);
  std::size_t before = 0;
  while (before < ones.size() && before < twos.size() && ones[before] == twos[before]) ++before;
  std::size_t after = 0;
  while (after < ones.size() - before &&
         ones[ones.size() - 1 - after] == twos[twos.size() - 1 - after])
    ++after;
  return {ones.substr(0, before), ones.substr(ones.size() - after)};
}

std::string renderHtmlPage(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                           const std::string& level, Shell nativeShell) {
  const std::string name = htmlEscape(level);
  std::string page = kPageHead;
  page += "<title>" + name + " &ndash; choose Lara's start</title>\n";
  page += "<style>\n";
  page += kPageStyle;
  page +=
      "</style>\n</head>\n<body>\n<header>\n<h1>Choose Lara's start in <span id=\"level-name\">" +
      name + "</span></h1>\n";
  page += kPageBody;
  page += "<script type=\"application/json\" id=\"page-data\">" +
          scriptSafeJson(pageData(survey, rooms, level, nativeShell)) + "</script>\n<script>\n";
  page += kPageScript;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace startset
