// What a startset-rooms command line asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace startset {

struct Request {
  std::string level;
  std::vector<std::string> numbers;  // ROOM, or ROOM ROW COL, or X Z after --at
  bool at = false;
  bool json = false;
  std::optional<std::string> svg;   // the picture's file; "-" for standard output
  std::optional<std::string> html;  // the page's file; never standard output
  bool open = false;                // the page shown in the browser too
  // --pack: level files and folders, `level` and `numbers` unused; only
  // --json and --html go with it.
  std::optional<std::vector<std::string>> pack;
};

// The request in `arguments` (the program name excluded), or nothing when
// they do not make one and the usage text is due. Options may stand anywhere
// after the level. A value an option needs may not be missing, empty, or
// another option (a word starting with "--"); an unknown option, a repeated
// --svg, --html, --at or --open, --html - (the page is a file to open), and --json
// with the picture on standard output are refused. With --pack every other
// word is a level file or folder, at least one.
std::optional<Request> parseRequest(const std::vector<std::string>& arguments);

}  // namespace startset
