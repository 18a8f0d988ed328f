// One page for a pack: a table of its levels, sortable and filtered in the
// page, from which each level's own page opens. Self-contained, as a level's
// page is. It keeps only a small row a level, so that the levels themselves
// come and go one at a time.
#pragma once

#include <string>

#include "rooms/pack_survey.h"

namespace startset {

class PackPage {
 public:
  // Adds the level's row; `page` is the address of its own page from the
  // pack's page (already a URL path), empty when it has none.
  void add(const PackLevel& level, const std::string& page);

  // The page of every level added, in the order added.
  std::string render() const;

 private:
  std::string rows_;  // JSON objects, comma-separated
  int count_ = 0;
};

// `path` written as a relative URL path: every byte but letters, digits and
// - . _ ~ as %HH, a '/' kept.
std::string urlPath(const std::string& path);

}  // namespace startset
