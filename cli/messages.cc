/*
 * Builds the texts that depend on a run's data and returns them as strings; printing is left to
 * the callers. File and folder names go through shownName, whose result follows the output kind
 * last given to showNamesFor, or through showOnTerminal. I/O codes become words in ioMessage,
 * which the folder texts and failureMessage share, so a wording changed there changes in all of
 * them.
 */
#include "cli/messages.h"

#include <cstdio>

#include "cli/shell_quote.h"

namespace startset::messages {

std::string notFound(const std::string& name) { return "File " + shownName(name) + " Not Found!."; }

std::string notRegular(const std::string& name) {
  return "File " + shownName(name) +
         " is not a regular file (a device, a pipe or a socket): left untouched.";
}

std::string inOtherLayout(Layout layout) {
  // `layout` is the one the data fits, so kTub asks for a name with .TUB in it.
  return layout == Layout::kTub
             ? "This level seems to be in the TUB layout: its name must contain .TUB or .tub."
             : "This level seems to be in the standard PHD layout: its name must not contain .TUB "
               "or .tub.";
}

std::string tooManyLinks(const std::string& name) {
  return "File " + shownName(name) + " leads through too many symbolic links: left untouched.";
}

std::string pictureOverLevel(const std::string& picture) {
  return "The picture would be written over the level " + shownName(picture) + ": nothing written.";
}

std::string pictureNotAFile(const std::string& picture) {
  return "The picture cannot be written to " + shownName(picture) +
         ": it is a folder, a device, a pipe or a socket, not a file. Nothing written.";
}

std::string pageNotOpened(const std::string& page) {
  // Escapes control bytes even when output is redirected, unlike shownName: an ESC byte in the
  // path always shows as \x1b.
  return "The page is written to " + showOnTerminal(page) +
         ", but no browser could be started: open that file in one.";
}

std::string pictureNotWritten(const std::string& picture) {
  return "The picture could not be written to " + shownName(picture) + ".";
}

std::string noLevelInFolder(const std::string& folder) {
  return "The folder " + shownName(folder) + " holds no .phd or .tub file.";
}

std::string folderNotRead(const std::string& folder, int ioCode) {
  return "The folder " + shownName(folder) + " cannot be read: " + ioMessage(ioCode) + ".";
}

std::string pagesFolderExists(const std::string& folder) {
  return "The folder for the levels' pages " + shownName(folder) +
         " already exists: nothing written. Remove it or choose another page.";
}

std::string pagesFolderNotMade(const std::string& folder, int ioCode) {
  return "The folder for the levels' pages " + shownName(folder) +
         " cannot be made: " + ioMessage(ioCode) + ". Nothing written.";
}

std::string packProgress(std::size_t level, std::size_t levels) {
  return "Level " + std::to_string(level) + " of " + std::to_string(levels) + "...";
}

std::string nameUnsafeForShell(const char* shell) {
  // The std::string comes first because two char pointers cannot be joined with +.
  return std::string("the level's name cannot be written safely for ") + shell +
         "; rename the file to use this tile";
}

std::string noSuchRoom(std::int32_t roomNumber, unsigned roomCount) {
  std::string line = "Room " + std::to_string(roomNumber) + " does not exist: ";
  // Without this case an empty level would be said to have rooms 1 to 0. With 4 rooms, asking for
  // 9 gives "Room 9 does not exist: the rooms of this level are 1 to 4."
  if (roomCount == 0) return line + "this level has no rooms.";
  return line + "the rooms of this level are 1 to " + std::to_string(roomCount) + ".";
}

std::string describeExcess(const CapacityExcess& excess) {
  char line[256];
  // Room number 0 marks an excess that belongs to no single room, so the line leaves the room out.
  if (excess.roomNumber != 0) {
    std::snprintf(line, sizeof line, "Too many %s in room %u: %lld, the limit is %lld.",
                  excess.chunk, excess.roomNumber, static_cast<long long>(excess.count),
                  static_cast<long long>(excess.limit));
  } else {
    std::snprintf(line, sizeof line, "Too many %s: %lld, the limit is %lld.", excess.chunk,
                  static_cast<long long>(excess.count), static_cast<long long>(excess.limit));
  }
  // snprintf cuts a longer line to 255 characters and still ends it with a null, so this
  // conversion stays inside the buffer.
  return line;
}

std::string ioMessage(int code) {
  // These texts carry no period, because callers such as folderNotRead put their own punctuation
  // after them.
  switch (code) {
    case kIoFileNotFound:
      return "File not found";
    case kIoPathNotFound:
      return "Invalid filename";
    case kIoTooManyOpenFiles:
      return "Too many open files";
    case kIoAccessDenied:
      return "File access denied";
    case kIoReadBeyondEnd:
      return "Read beyond end of file";
    case kIoDiskFull:
      return "Disk full";
    case kIoInvalidNumber:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

std::string failureMessage(const Failure& failure) {
  if (const auto* io = dynamic_cast<const EInOutError*>(&failure)) return ioMessage(io->code());
  if (const auto* convert = dynamic_cast<const EConvertError*>(&failure))
    return "'" + convert->text() + "' is not a valid integer value";
  // Reached by every Failure that is neither of the two kinds tested above, so a new kind needs
  // its own test before this line.
  return "Out of memory";
}

}  // namespace startset::messages
