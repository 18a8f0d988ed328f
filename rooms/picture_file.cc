#include "rooms/picture_file.h"

#include "cli/messages.h"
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

}  // namespace

bool writePictureFile(const std::string& picture, const std::string& to, const std::string& level,
                      FileSystem& files, Console& console) {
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
