// One self-contained HTML page to choose a start: the level's plan, each
// room's map in verdict colours, every tile's words and the startset command
// for it. No network: the style, the script and the data are inline.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "level/level.h"
#include "platform/process.h"
#include "rooms/page_data.h"
#include "rooms/room_survey.h"

namespace startset {

// The page for the level file `level` (the name the commands carry).
// `rooms` holds surveyRoom of every room of `survey`, in file order.
// `nativeShell` is the shell the page's control starts with.
// `view`, when given, is the level the 3-D view draws; without it the page
// has the map only.
std::string renderHtmlPage(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                           const std::string& level, Shell nativeShell,
                           const Level* view = nullptr);

// The same with the rooms surveyed one at a time, `room(i)` for each index
// below `roomCount` in order, each kept only as long as its part of the page
// is made: the page's memory does not grow with the rooms' tiles. `survey`
// gives the layout and Lara; its rooms are the summaries of those surveyed.
std::string renderHtmlPage(const LevelSurvey& survey, int roomCount, const PageRoom& room,
                           const std::string& level, Shell nativeShell,
                           const Level* view = nullptr);

// The page of a whole level as --html writes it: every room of `survey`
// surveyed once, one at a time, and the 3-D view of `level`. The level's
// summary, which the list and the plan show, comes from the same rooms into
// `summary`.
std::string renderLevelPage(const Survey& survey, const Level& level, const std::string& name,
                            LevelSurvey& summary);

// A marker of a page's markup, such as "@DATA@", and the text that takes its
// place, or what appends that to the page when the text is made as it goes.
struct MarkupFill {
  std::string_view marker;
  std::string_view text;
  std::function<void()> append = nullptr;
};

// Appends `markup` to `page` with each marker replaced by its fill. The
// markup is read once from the start: what goes in for a marker is never
// searched again, so no level name or data can pass for one.
void fillMarkup(std::string& page, std::string_view markup,
                std::initializer_list<MarkupFill> fills);

}  // namespace startset
