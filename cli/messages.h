// Every text the tool shows its users, in one place. The layers below hand
// over codes and data; the words are made here. Odd spellings are the texts'
// own and stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/level.h"
#include "platform/failure.h"

namespace startset::messages {

inline constexpr const char* kTitle = "STARTSET.EXE. Put Lara at a postion in a PHD/TUB level.";
inline constexpr const char* kCredit =
    "startset: made by the startset developers, free to use and share.";
// The usage text, one line each.
inline constexpr const char* kUsage[] = {
    "Sintax: STARTSET infile.phd/tub  Room  tilerow tilecol ",
    "",
    "Example: STARTSET level2.phd 4 3 5",
    "",
    "Lara will start the level in the room #4 at tile 3,5 position.",
    "",
};
inline constexpr const char* kOpening = "Opening the file...";
inline constexpr const char* kCannotOpen = "Error Opening the file!.";
inline constexpr const char* kNoStartItem =
    "This level has no start item for Lara (no entity of type 0): nothing to move.";
inline constexpr const char* kCannotWrite = "The level could not be written.";
inline constexpr const char* kDone = "Done.";

// Every name in these texts is shown through shownName: byte for byte, but
// on a terminal with the bytes it acts on escaped.

// "File <name> Not Found!."
std::string notFound(const std::string& name);

// A level that is a device, a FIFO or a socket: refused before it is opened.
std::string notRegular(const std::string& name);

// A level named through more symbolic links in a row than a system follows.
std::string tooManyLinks(const std::string& name);

// The picture's name leads to the level itself: refused before anything is
// written.
std::string pictureOverLevel(const std::string& picture);

// The picture's name is a folder, a device, a FIFO or a socket: refused
// before it is opened.
std::string pictureNotAFile(const std::string& picture);

// Writing the picture failed; nothing stands under its name.
std::string pictureNotWritten(const std::string& picture);

// No private folder for a page to show in the browser could be made.
inline constexpr const char* kNoPageFolder =
    "No folder for the page could be made among the temporary files: nothing written.";

// The page was written, but no browser could be started to show it.
std::string pageNotOpened(const std::string& page);

// A folder given to startset-rooms --pack that holds no level file.
std::string noLevelInFolder(const std::string& folder);

// A folder given to startset-rooms --pack that cannot be listed.
std::string folderNotRead(const std::string& folder, int ioCode);

// The folder for a pack's level pages is already there: nothing is written
// into a folder the run did not make.
std::string pagesFolderExists(const std::string& folder);

// The folder for a pack's level pages could not be made.
std::string pagesFolderNotMade(const std::string& folder, int ioCode);

// The progress of a pack on a terminal: "Level 3 of 30..." (no line end).
std::string packProgress(std::size_t level, std::size_t levels);

// Keeps a console that closes with the program open until it has been read.
inline constexpr const char* kPressAKey = "Press any key to close this window.";

// Stands in a startset command for a level name that `shell` cannot be
// given safely, such as "cmd.exe".
std::string nameUnsafeForShell(const char* shell);

// A hint after a refusal, for a level that reads whole in the layout
// `layout` that its name does not give.
std::string inOtherLayout(Layout layout);

// Names the rooms that exist, for a room number that names none.
std::string noSuchRoom(std::int32_t roomNumber, unsigned roomCount);

// One line such as "Too many vertices in room 3: 2001, the limit is 2000."
std::string describeExcess(const CapacityExcess& excess);

// The text for an I/O code, such as "File not found" or "I/O error 32".
std::string ioMessage(int code);

// The second line of a run-ending report, before its period.
std::string failureMessage(const Failure& failure);

}  // namespace startset::messages
