// Files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/posix/io_code.h"

namespace startset {
namespace {

void storeErrno() { ioResult = ioCodeForErrno(errno); }

// The pieces one writev call takes; every system allows at least 16.
#if defined(IOV_MAX)
constexpr int kMaxPieces = IOV_MAX < 1024 ? IOV_MAX : 1024;
#else
constexpr int kMaxPieces = 16;
#endif

// The temporary file being written, so that an interrupt can remove it. Kept
// in static storage: the signal handler may only call unlink on it.
char pendingTemp[PATH_MAX + 64];
volatile std::sig_atomic_t havePendingTemp = 0;

// The signals that end a run from outside and have a handler that removes
// the temporary file first.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void removeTempAndDie(int signal) {
  if (havePendingTemp) unlink(pendingTemp);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void removeTempOnInterrupt() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kInterrupts) {
    struct sigaction action {};
    action.sa_handler = removeTempAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void setPendingTemp(const std::string& path) {
  if (path.size() >= sizeof pendingTemp) return;
  havePendingTemp = 0;
  std::memcpy(pendingTemp, path.c_str(), path.size() + 1);
  havePendingTemp = 1;
}

// Holds the interrupts back while it lives. Around the creation of the
// temporary file, it keeps one from arriving after the file exists but
// before the handler knows its name; a held interrupt arrives afterwards.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kInterrupts) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t saved_;
};

// A short name that no two runs are likely to share.
std::string uniqueSuffix(unsigned attempt) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long long seed =
      static_cast<unsigned long long>(
          std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(getpid()) << 32) ^ (attempt * 0x9E3779B97F4A7C15ull);
  std::string suffix;
  for (int i = 0; i < 8; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    suffix += kDigits[(seed >> 33) % 36];
  }
  return suffix;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

struct OpenFile {
  int fd = -1;
  std::string tempPath;    // set for a replacement
  std::string targetPath;  // the file a replacement replaces
};

class PosixFileSystem : public FileSystem {
 public:
  bool isFile(const std::string& path) override {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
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
    return add(OpenFile{fd, {}, {}});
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

  Handle openReplacement(const std::string& path) override {
    // Replace the file itself, not a symbolic link that names it.
    std::string target = path;
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
    // Opening for writing tells whether the file may be written, before any
    // temporary file exists. O_NONBLOCK keeps a FIFO from hanging the run.
    const int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) {
      storeErrno();
      return kNoFile;
    }
    struct stat info {};
    const bool known = fstat(probe, &info) == 0;
    ::close(probe);

    removeTempOnInterrupt();
    const auto slash = target.find_last_of('/');
    // A level's name may fill the 255 bytes of a folder entry; the temporary
    // name shows only the start of it, to stay within that limit.
    const std::string base =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 200);
    const std::string folder = folderOf(target);
    for (unsigned attempt = 0;; ++attempt) {
      const std::string temp = folder + "/" + base + ".startset-" + uniqueSuffix(attempt) + ".tmp";
      files_.reserve(files_.size() + 1);  // so that recording it cannot fail once it exists
      int fd = -1;
      int error = 0;
      {
        const InterruptsHeld held;
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        error = errno;
        if (fd >= 0) setPendingTemp(temp);
      }
      if (fd < 0) {
        if (error == EEXIST && attempt < 100) continue;
        ioResult = ioCodeForErrno(error);
        return kNoFile;
      }
      if (known) {
        // Keep the level's owner and permission bits; a failure here only
        // means they are not ours to give.
        const bool ownerKept = fchown(fd, info.st_uid, info.st_gid) == 0;
        const bool modeKept = fchmod(fd, info.st_mode & 07777) == 0;
        static_cast<void>(ownerKept && modeKept);
      }
      return add(OpenFile{fd, temp, target});
    }
  }

  std::size_t write(Handle file, const void* data, std::size_t size) override {
    const Piece piece{data, size};
    return writePieces(file, &piece, 1);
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
      for (auto left = static_cast<std::size_t>(put); left > 0;) {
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
    if (fd >= 0 && fsync(fd) != 0) storeErrno();
  }

  void close(Handle file) override {
    const int fd = descriptor(file);
    if (fd < 0) return;
    files_[file].fd = -1;
    if (::close(fd) != 0) storeErrno();
  }

  void commitReplacement(Handle file) override {
    OpenFile* open = replacement(file);
    if (open == nullptr) return;
    if (rename(open->tempPath.c_str(), open->targetPath.c_str()) != 0) {
      storeErrno();
      return;
    }
    havePendingTemp = 0;
    open->tempPath.clear();
    // Make the rename itself durable. Some file systems cannot sync a folder;
    // the level is already whole by then, so that is not a failure.
    const int folder = ::open(folderOf(open->targetPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      ::close(folder);
    }
  }

  void discardReplacement(Handle file) override {
    OpenFile* open = replacement(file);
    if (open == nullptr) return;
    if (open->fd >= 0) ::close(open->fd);
    open->fd = -1;
    unlink(open->tempPath.c_str());
    havePendingTemp = 0;
    open->tempPath.clear();
  }

 private:
  Handle add(OpenFile file) {
    files_.push_back(std::move(file));
    return static_cast<Handle>(files_.size() - 1);
  }

  // The descriptor of an open file, or -1 with code 103 stored.
  int descriptor(Handle file) {
    if (file < 0 || static_cast<std::size_t>(file) >= files_.size() || files_[file].fd < 0) {
      ioResult = kIoNotOpen;
      return -1;
    }
    return files_[file].fd;
  }

  OpenFile* replacement(Handle file) {
    if (file < 0 || static_cast<std::size_t>(file) >= files_.size() ||
        files_[file].tempPath.empty())
      return nullptr;
    return &files_[file];
  }

  std::vector<OpenFile> files_;
};

}  // namespace

FileSystem& systemFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

}  // namespace startset
