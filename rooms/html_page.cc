#include "rooms/html_page.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "cli/shell_quote.h"
#include "rooms/escape.h"
#include "rooms/html_page_assets.h"
#include "rooms/page_data.h"
#include "rooms/page_parts_assets.h"
#include "rooms/view3d_data.h"

namespace startset {

std::string renderHtmlPage(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                           const std::string& level, Shell nativeShell, const Level* view) {
  return renderHtmlPage(
      survey, static_cast<int>(rooms.size()),
      [&rooms](int room) -> const RoomSurvey& { return rooms[static_cast<std::size_t>(room)]; },
      level, nativeShell, view);
}

std::string renderHtmlPage(const LevelSurvey& survey, int roomCount, const PageRoom& room,
                           const std::string& level, Shell nativeShell, const Level* view) {
  // The page is UTF-8 whatever the name's bytes; the commands in the data
  // still carry them exactly, quoted for the shell.
  const std::string name = htmlEscape(showAsUtf8(level));
  std::string page;
  // The data goes straight into the page as it is made, made safe for the
  // script element on the way: the page holds the only copy.
  const auto data = [&] {
    writePageData(
        survey, roomCount, room, level, nativeShell,
        // Twice what is expected, so that the '<' the escaping lengthens never
        // make it move; capacity not yet written is not backed by memory on
        // Linux, but is committed on Windows.
        [&page](std::size_t size) {
          page.reserve(page.size() + 2 * size + std::string_view(kNotationScript).size() +
                       std::string_view(kPageScript).size());
        },
        [&page](std::string_view piece) { appendScriptSafeJson(page, piece); });
  };
  const auto viewData = [&] {
    if (view == nullptr) {
      page.append("null");
      return;
    }
    writeViewData(*view, [&page](std::string_view piece) { appendScriptSafeJson(page, piece); });
  };
  fillMarkup(page, kPageMarkup,
             {{"@LEVEL@", name},
              {"@STYLE@", kPageStyle},
              {"@DATA@", {}, data},
              {"@NOTATIONSCRIPT@", kNotationScript},
              {"@SCRIPT@", kPageScript},
              {"@VIEWDATA@", {}, viewData},
              {"@VIEWSCRIPT@", kView3dScript}});
  return page;
}

void fillMarkup(std::string& page, std::string_view markup,
                std::initializer_list<MarkupFill> fills) {
  std::size_t from = 0;
  while (from < markup.size()) {
    const std::size_t at = markup.find('@', from);
    if (at == std::string_view::npos) break;
    page.append(markup.substr(from, at - from));
    from = at + 1;
    bool filled = false;
    for (const MarkupFill& fill : fills) {
      if (markup.substr(at, fill.marker.size()) != fill.marker) continue;
      if (fill.append)
        fill.append();
      else
        page.append(fill.text);
      from = at + fill.marker.size();
      filled = true;
      break;
    }
    if (!filled) page += '@';
  }
  page.append(markup.substr(std::min(from, markup.size())));
}

std::string renderLevelPage(const Survey& survey, const Level& level, const std::string& name,
                            LevelSurvey& summary) {
  summary = survey.level(std::vector<RoomSurvey>{});
  const LevelSurvey whole = summary;
  RoomSurvey surveyed;  // each room's in turn, its tiles' storage kept
  return renderHtmlPage(
      whole, survey.roomCount(),
      [&](int room) -> const RoomSurvey& {
        survey.roomInto(room, surveyed);
        summary.rooms.push_back(surveyed.summary);
        return surveyed;
      },
      name, nativeShell(), &level);
}

}  // namespace startset
