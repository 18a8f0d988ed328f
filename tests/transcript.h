// The console texts the tool prints, as the unit and end-to-end tests expect
// them: written out here once more, so that a changed text in the tool shows.
#pragma once

#include <regex>
#include <string>

namespace startset::testing {

inline const std::string kBanner =
    "STARTSET.EXE. Put Lara at a postion in a PHD/TUB level.\r\n"
    "startset: made by the startset developers, free to use and share.\r\n"
    "\r\n";

inline const std::string kUsage =
    "Sintax: STARTSET infile.phd/tub  Room  tilerow tilecol \r\n"
    "\r\n"
    "Example: STARTSET level2.phd 4 3 5\r\n"
    "\r\n"
    "Lara will start the level in the room #4 at tile 3,5 position.\r\n"
    "\r\n";

inline const std::string kOpening = "Opening the file...\r\n";
inline const std::string kErrorOpening = "Error Opening the file!.\r\n";
inline const std::string kDone = "Done.\r\n";

inline std::string notFound(const std::string& name) { return "File " + name + " Not Found!.\r\n"; }

inline std::string notRegular(const std::string& name) {
  return "File " + name +
         " is not a regular file (a device, a pipe or a socket): left untouched.\r\n";
}

inline std::string tooManyLinks(const std::string& name) {
  return "File " + name + " leads through too many symbolic links: left untouched.\r\n";
}

// A run-ending report as printed, with "########" where the location stands.
inline std::string report(const std::string& kind, const std::string& message,
                          const std::string& module) {
  return "Exception " + kind + " in module " + module + " at ########.\n" + message + "\r\n";
}

// A regular expression for a run-ending report of `kind` whose message matches
// `message` (itself a regular expression), raised at any location in any module.
inline std::string reportPattern(const std::string& kind, const std::string& message) {
  return "Exception " + kind + " in module [^ ]+ at [0-9A-F]{8}\\.\n" + message + "\r\n";
}

// Replaces the eight hexadecimal digits of a report's location by "########",
// after checking their form.
inline std::string maskLocation(std::string out, std::string* location = nullptr) {
  static const std::regex at(" at ([0-9A-F]{8})\\.\n");
  std::smatch found;
  if (!std::regex_search(out, found, at)) return out;
  if (location) *location = found[1];
  return out.replace(static_cast<std::size_t>(found.position(1)), 8, "########");
}

}  // namespace startset::testing
