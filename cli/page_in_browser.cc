/*
 * Picks a path for a level's page in a fresh private folder and, once the caller has written the
 * page there, opens it.
 */
#include "cli/page_in_browser.h"

#include "cli/messages.h"
#include "platform/desktop.h"

namespace startset {

std::optional<std::string> pageForBrowser(const std::string& level, Console& console) {
  const std::optional<std::string> folder = makePrivateFolder();
  if (!folder) {
    console.line(messages::kNoPageFolder);
    return std::nullopt;
  }
  // The level's name without its folders: both separators on Windows.
  const std::size_t cut = level.find_last_of(folderSeparator() == '/' ? "/" : "/\\:");
  // A name without a separator is kept whole; on Windows, C:level2.phd is cut after the colon and
  // gives level2.phd.html.
  const std::string name = cut == std::string::npos ? level : level.substr(cut + 1);
  return *folder + folderSeparator() + name + ".html";
}

bool showInBrowser(const std::string& page, Console& console) {
  if (openWithUsersProgram(page)) return true;
  console.line(messages::pageNotOpened(page));
  return false;
}

}  // namespace startset
