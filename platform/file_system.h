// The narrow file-system interface behind which the operating system hides.
// Every operation that fails stores an I/O code in `ioResult`; the caller tests
// it at once with `checkIo`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace startset {

class FileSystem {
 public:
  using Handle = std::intptr_t;
  static constexpr Handle kNoFile = -1;

  virtual ~FileSystem() = default;

  // What a name leads to, through any symbolic links.
  enum class Kind {
    kMissing,       // nothing, or a folder
    kFile,          // a regular file: the only kind that may be a level
    kOther,         // a device, a FIFO, a socket: never opened for writing
    kTooManyLinks,  // more than 40 symbolic links in a row, or a loop of them
  };
  virtual Kind kindOf(const std::string& path) = 0;

  // Opens an existing file for reading only; others may still read and write it.
  virtual Handle openForReading(const std::string& path) = 0;

  // Reads up to `size` bytes; returns fewer only at the end of the file or
  // after a failure.
  virtual std::size_t read(Handle file, void* data, std::size_t size) = 0;

  // How many bytes are left to read in a file open for reading, as the
  // system tells it now; kUnknownLength where it cannot tell. The reader
  // refuses a chunk longer than this before it asks for the chunk's memory.
  static constexpr std::uint64_t kUnknownLength = UINT64_MAX;
  virtual std::uint64_t bytesLeft(Handle /*file*/) { return kUnknownLength; }

  // Prepares to replace the existing file `path` (through any symbolic link):
  // fails when the file may not be written, otherwise creates a new temporary
  // file in the same folder, keeping what the system lets it keep of the
  // file's permissions and attributes, and opens it for writing. The file at
  // `path` is not touched.
  virtual Handle openReplacement(const std::string& path) = 0;

  // Why a new output was refused before anything was created.
  enum class Refusal {
    kNone,       // not refused: the handle, or the I/O code of a failure
    kKeptApart,  // the name leads to the file that must stay apart
    kNotAFile,   // a folder, a device, a FIFO or a socket: never opened
  };
  struct NewOutput {
    Handle file = kNoFile;
    Refusal refusal = Refusal::kNone;
  };

  // Prepares to write the file `path` (through any symbolic link) as a
  // replacement is written: a new temporary file in its folder, opened for
  // writing, that commitReplacement renames over the name. The name may be
  // new or an ordinary file; it is refused when it is the file
  // `keepApartFrom` under any name (same file on the same volume), or not a
  // regular file. Nothing at `path` is opened or touched.
  virtual NewOutput openNewOutput(const std::string& path, const std::string& keepApartFrom) = 0;

  // A run of bytes to be written.
  struct Piece {
    const void* data;
    std::size_t size;
  };

  // Writes the pieces one after another. Returns the bytes written: fewer
  // than all only after a failure.
  virtual std::size_t writePieces(Handle file, const Piece* pieces, std::size_t count) = 0;

  // Makes everything written so far durable: on the disk, not only in the
  // system's cache.
  virtual void syncToDisk(Handle file) = 0;

  virtual void close(Handle file) = 0;

  // Renames a closed replacement over the file it replaces, atomically.
  virtual void commitReplacement(Handle file) = 0;

  // Closes a replacement if needed and removes its temporary file, leaving the
  // original as it was. Stores no I/O code: it runs while a failure unwinds.
  virtual void discardReplacement(Handle file) = 0;
};

// The operating system's own file system.
FileSystem& systemFileSystem();

}  // namespace startset
