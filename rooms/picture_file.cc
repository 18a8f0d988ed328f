#include "rooms/picture_file.h"

#include <cstdint>

#include "cli/messages.h"
#include "level/layout.h"
#include "platform/failure.h"
#include "platform/whole_file.h"

namespace startset {
namespace {

// Takes the pending I/O code, if any: true when the last operation failed.
// A picture that cannot be written is reported in words of its own, not as
// a run-ending failure.
bool failed() {
  const bool pending = ioResult != 0;
  ioResult = 0;
  return pending;
}

// What an existing file at `to` is, by its first two bytes: a level begins
// with its version, the one field the reader tests.
enum class OldFile { kNoLevel, kLevel, kUnread };

OldFile oldFileAt(const std::string& to, FileSystem& files) {
  if (files.kindOf(to) != FileSystem::Kind::kFile) return OldFile::kNoLevel;
  const FileSystem::Handle file = files.openForReading(to);
  if (file == FileSystem::kNoFile) {
    ioResult = 0;
    return OldFile::kUnread;
  }
  std::uint8_t version[2] = {};
  const std::size_t got = files.read(file, version, sizeof version);
  files.close(file);
  if (failed()) return OldFile::kUnread;
  return got == sizeof version && (version[0] | version[1] << 8) == kLevelVersion
             ? OldFile::kLevel
             : OldFile::kNoLevel;
}

}  // namespace

bool writePictureFile(const std::string& picture, const std::string& to, const std::string& level,
                      FileSystem& files, Console& console) {
  // Never over a level, whichever level it is; and, where the old file
  // cannot be read to tell, not over it either.
  switch (oldFileAt(to, files)) {
    case OldFile::kLevel:
      console.line(messages::pictureOverLevel(to));
      return false;
    case OldFile::kUnread:
      console.line(messages::pictureNotWritten(to));
      return false;
    case OldFile::kNoLevel:
      break;
  }
  const FileSystem::NewOutput output = files.openNewOutput(to, level);
  switch (output.refusal) {
    case FileSystem::Refusal::kKeptApart:
      console.line(messages::pictureOverLevel(to));
      return false;
    case FileSystem::Refusal::kNotAFile:
      console.line(messages::pictureNotAFile(to));
      return false;
    case FileSystem::Refusal::kNone:
      break;
  }
  if (failed() || output.file == FileSystem::kNoFile) {
    console.line(messages::pictureNotWritten(to));
    return false;
  }
  WholeFile out(files, output.file);
  const FileSystem::Piece piece{picture.data(), picture.size()};
  out.write(&piece, 1);
  if (out.commit() == 0) return true;
  console.line(messages::pictureNotWritten(to));
  return false;
}

}  // namespace startset
