// One self-contained HTML page to choose a start: the level's plan, each
// room's map in verdict colours, every tile's words and the startset command
// for it. No network: the style, the script and the data are inline.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"
#include "rooms/room_survey.h"

namespace startset {

// The page for the level file `level` (the name the commands carry).
// `rooms` holds surveyRoom of every room of `survey`, in file order.
// `nativeShell` is the shell the page's control starts with.
std::string renderHtmlPage(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                           const std::string& level, Shell nativeShell);

}  // namespace startset
