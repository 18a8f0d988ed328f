// Where the plan of a level puts its rooms, labels and breaks, in pixels: the
// SVG picture and the page draw this one layout, so that both show the same.
// Whatever the level says, the plan stays within a fixed size: empty distance
// longer than a few tiles becomes a short break, at most kMaxPlanRooms rooms
// are laid out, and a label that would overprint another joins it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rooms/room_survey.h"

namespace startset {

inline constexpr std::size_t kMaxPlanRooms = 4000;

struct PlanBox {
  const RoomSummary* room;
  std::int64_t x, y, width, height;  // the room's area
  std::int64_t inset;                // its outline's distance inside the area
  bool alternate, closed, lara;
};

struct PlanLabel {
  std::int64_t x, y;  // the baseline's start; 11 pixels high, 7 a character
  std::string text;   // room numbers, an alternate's with ', joined by ','
};

struct PlanBreak {
  bool acrossX;          // a vertical line where x skips, else a horizontal one
  std::int64_t at;       // its x or y
  std::int64_t skipped;  // world units left out
};

struct PlanLayout {
  std::int64_t width = 0, height = 0;
  std::int64_t top = 0, margin = 0;  // where the rooms' area starts
  std::vector<PlanBox> boxes;        // lower rooms first, as they are drawn
  std::vector<PlanLabel> labels;
  std::vector<PlanBreak> breaks;
  std::optional<std::pair<std::int64_t, std::int64_t>> lara;  // her dot, when on a room
  std::size_t laidOut = 0;  // rooms laid out: all, or the first kMaxPlanRooms
};

PlanLayout layOutPlan(const LevelSurvey& level);

}  // namespace startset
