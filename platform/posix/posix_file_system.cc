// Files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/open_files.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/final_link.h"
#include "platform/posix/io_code.h"
#include "platform/posix/kept_attributes.h"
#include "platform/posix/temporary_cleanup.h"
#include "platform/temporary_name.h"

namespace startset {
namespace {

void storeErrno() { ioResult = ioCodeForErrno(errno); }

// The pieces one writev call takes; every system allows at least 16.
#if defined(IOV_MAX)
constexpr int kMaxPieces = IOV_MAX < 1024 ? IOV_MAX : 1024;
#else
constexpr int kMaxPieces = 16;
#endif

int descriptorOf(std::intptr_t native) { return static_cast<int>(native); }

class PosixFileSystem : public FileSystem {
 public:
  Kind kindOf(const std::string& path) override {
    // The system follows the links, as it will when the level is read: even
    // a link that names no path, such as one of a process's descriptors.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
      return errno == ELOOP ? Kind::kTooManyLinks : Kind::kMissing;
    if (S_ISDIR(info.st_mode)) return Kind::kMissing;
    return S_ISREG(info.st_mode) ? Kind::kFile : Kind::kOther;
  }

  Handle openForReading(const std::string& path) override {
    // O_NONBLOCK keeps a FIFO that has no writer from hanging the run; it is
    // cleared at once, so reads wait for data as usual.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      storeErrno();
      return kNoFile;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return files_.add(OpenFile{fd, {}, {}});
  }

  std::size_t read(Handle file, void* data, std::size_t size) override {
    const int fd = descriptor(file);
    if (fd < 0) return 0;
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd, static_cast<char*>(data) + done, size - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        storeErrno();
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  std::uint64_t bytesLeft(Handle file) override {
    const int fd = descriptor(file);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return kUnknownLength;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at > info.st_size) return at < 0 ? kUnknownLength : 0;
    return static_cast<std::uint64_t>(info.st_size - at);
  }

  Handle openReplacement(const std::string& path) override {
    // Replace the file itself, never a symbolic link that leads to it.
    FinalEntry level = findFinalEntry(path);
    if (level.error != 0 || !level.regular) {
      ioResult = level.error != 0 ? ioCodeForErrno(level.error) : kIoAccessDenied;
      return kNoFile;
    }
    return replaceEntry(level);
  }

  NewOutput openNewOutput(const std::string& path, const std::string& keepApartFrom) override {
    // Where the name finally leads: a new file, or one that is replaced.
    FinalEntry output = findFinalEntry(path);
    // A name that is not there, in a folder that is: a slash left in the
    // name means a folder on the way is missing.
    const bool isNew = output.error == ENOENT && output.name.find('/') == std::string::npos;
    // A name that ends in a slash, "/" among them, names a folder.
    if (output.error == EISDIR) return {kNoFile, Refusal::kNotAFile};
    if (output.error != 0 && !isNew) {
      ioResult = ioCodeForErrno(output.error);
      return {};
    }
    if (!isNew) {
      struct stat entry {};
      if (fstatat(output.folder.get(), output.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        storeErrno();
        return {};
      }
      // Compared before anything is opened: a FIFO is never waited on and a
      // device never set to work.
      if (!S_ISREG(entry.st_mode)) return {kNoFile, Refusal::kNotAFile};
      struct stat kept {};
      if (stat(keepApartFrom.c_str(), &kept) == 0 && kept.st_dev == entry.st_dev &&
          kept.st_ino == entry.st_ino)
        return {kNoFile, Refusal::kKeptApart};
      // An old picture keeps who may read it, as a replaced level does.
      return {replaceEntry(output), Refusal::kNone};
    }
    // Readable by others as a file the user makes is, within the umask.
    return {createTemporary(output, 0666), Refusal::kNone};
  }

  std::size_t writePieces(Handle file, const Piece* pieces, std::size_t count) override {
    const int fd = descriptor(file);
    if (fd < 0) return 0;
    std::size_t done = 0;
    std::size_t next = 0;    // the first piece not yet written in full
    std::size_t offset = 0;  // the bytes of it already written
    for (;;) {
      // writev takes a limited number of pieces and may stop short, at a
      // piece boundary or inside one; each call goes on from where the last
      // one stopped.
      iovec parts[kMaxPieces];
      int used = 0;
      for (std::size_t i = next; i < count && used < kMaxPieces; ++i) {
        const std::size_t skip = i == next ? offset : 0;
        if (pieces[i].size == skip) continue;
        parts[used].iov_base = const_cast<char*>(static_cast<const char*>(pieces[i].data) + skip);
        parts[used].iov_len = pieces[i].size - skip;
        ++used;
      }
      if (used == 0) return done;
      const ssize_t put = ::writev(fd, parts, used);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        storeErrno();
        return done;
      }
      if (put == 0) {
        ioResult = kIoDiskFull;
        return done;
      }
      done += static_cast<std::size_t>(put);
      // The system never reports more than it was given; the bound on `next`
      // keeps a count that says otherwise inside the array.
      for (auto left = static_cast<std::size_t>(put); left > 0 && next < count;) {
        const std::size_t rest = pieces[next].size - offset;
        const std::size_t taken = left < rest ? left : rest;
        left -= taken;
        offset += taken;
        if (offset == pieces[next].size) {
          ++next;
          offset = 0;
        }
      }
    }
  }

  void syncToDisk(Handle file) override {
    const int fd = descriptor(file);
    if (fd < 0) return;
    if (const OpenFile* open = files_.replacement(file); open != nullptr && open->mode != 0)
      static_cast<void>(fchmod(fd, open->mode));
    if (fsync(fd) != 0) storeErrno();
  }

  void close(Handle file) override {
    const int fd = descriptorOf(files_.release(file));
    if (fd >= 0 && ::close(fd) != 0) storeErrno();
  }

  void commitReplacement(Handle file) override {
    OpenFile* open = files_.replacement(file);
    if (open == nullptr) return;
    const int folder = descriptorOf(open->folder);
    if (renameat(folder, open->temporaryPath.c_str(), folder, open->levelPath.c_str()) != 0) {
      storeErrno();
      return;
    }
    nothingToRemove();
    // Make the rename itself durable. Some file systems cannot sync a folder;
    // the level is already whole by then, so that is not a failure.
    const Descriptor synced(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced.get() >= 0) fsync(synced.get());
    forget(*open);
  }

  void discardReplacement(Handle file) override {
    OpenFile* open = files_.replacement(file);
    if (open == nullptr) return;
    if (open->native >= 0) ::close(descriptorOf(open->native));
    open->native = -1;
    unlinkat(descriptorOf(open->folder), open->temporaryPath.c_str(), 0);
    nothingToRemove();
    forget(*open);
  }

 private:
  // Creates the temporary file that replaces the regular file `entry`, with
  // what the system lets it keep of the file's owner, permissions and
  // attributes. The file itself is not touched.
  Handle replaceEntry(FinalEntry& entry) {
    // Opening for writing tells whether the file may be written, before any
    // temporary file exists. O_NOFOLLOW and O_NONBLOCK: should the entry turn
    // into a link or a FIFO meanwhile, the open fails instead of following
    // it or waiting.
    const Descriptor probe(openat(entry.folder.get(), entry.name.c_str(),
                                  O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (probe.get() < 0) {
      storeErrno();
      return kNoFile;
    }
    if (fstat(probe.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      ioResult = kIoAccessDenied;
      return kNoFile;
    }
    const Handle replacement = createTemporary(entry, 0600);
    if (replacement != kNoFile) {
      OpenFile& open = *files_.replacement(replacement);
      if (const int error = keepAttributes(probe.get(), info, descriptorOf(open.native));
          error != 0) {
        discardReplacement(replacement);
        ioResult = ioCodeForErrno(error);
        return kNoFile;
      }
      struct stat kept {};
      if (fstat(descriptorOf(open.native), &kept) == 0) open.mode = kept.st_mode & 07777;
    }
    return replacement;
  }

  // Creates the temporary file beside the file it replaces, under a name no
  // other file has, and records it for removal should a signal end the run.
  // The table of open files takes over the folder.
  Handle createTemporary(FinalEntry& level, mode_t mode) {
    for (unsigned attempt = 0;; ++attempt) {
      const std::string temp =
          temporaryName(level.name, static_cast<std::uint64_t>(getpid()), attempt);
      files_.reserveOne();  // so that recording it cannot fail once it exists
      int fd = -1;
      int error = 0;
      {
        const SignalsHeld held;
        fd =
            openat(level.folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        error = errno;
        if (fd >= 0) removeOnSignal(level.folder.get(), temp);
      }
      if (fd < 0) {
        if (error == EEXIST && attempt < 100) continue;
        ioResult = ioCodeForErrno(error);
        return kNoFile;
      }
      return files_.add(OpenFile{fd, temp, level.name, level.folder.release()});
    }
  }

  // A replacement that is renamed or removed gives up its folder.
  void forget(OpenFile& open) {
    if (open.folder >= 0) ::close(descriptorOf(open.folder));
    open.folder = -1;
    open.temporaryPath.clear();
  }

  // The descriptor of an open file, or -1 with code 103 stored.
  int descriptor(Handle file) { return descriptorOf(files_.native(file)); }

  OpenFiles files_{-1};
};

}  // namespace

FileSystem& systemFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

}  // namespace startset
