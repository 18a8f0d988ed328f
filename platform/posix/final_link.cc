#include "platform/posix/final_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace startset {
namespace {

// As many links as Linux itself follows in one path.
constexpr int kMostLinks = 40;

#if defined(O_PATH)
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The target of the link `name` in `folder`, whatever its length.
bool readLink(int folder, const std::string& name, std::string* target) {
  std::vector<char> text(256);
  for (;;) {
    const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < text.size()) {
      target->assign(text.data(), static_cast<std::size_t>(length));
      return true;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

FinalEntry findFinalEntry(const std::string& path) {
  FinalEntry entry{Descriptor(AT_FDCWD), path, 0, false};
  for (int links = 0;; ++links) {
    // Step into the folder part of the name, from the folder reached so far.
    const auto slash = entry.name.find_last_of('/');
    if (slash != std::string::npos) {
      const std::string folderPart = slash == 0 ? "/" : entry.name.substr(0, slash);
      const int folder = openat(entry.folder.get(), folderPart.c_str(), kFolderFlags);
      const int error = errno;
      entry.folder.reset(folder < 0 ? AT_FDCWD : folder);
      if (folder < 0) {
        entry.error = error;
        return entry;
      }
      entry.name.erase(0, slash + 1);
    }
    struct stat info {};
    if (entry.name.empty() ||
        fstatat(entry.folder.get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      entry.error = entry.name.empty() ? EISDIR : errno;
      return entry;
    }
    if (!S_ISLNK(info.st_mode)) {
      entry.regular = S_ISREG(info.st_mode);
      return entry;
    }
    std::string target;
    if (links == kMostLinks) {
      entry.error = ELOOP;
      return entry;
    }
    if (!readLink(entry.folder.get(), entry.name, &target)) {
      entry.error = errno;
      return entry;
    }
    // A relative target is taken from the link's own folder, which is where
    // the search stands; an absolute one from the root.
    entry.name = target;
  }
}

}  // namespace startset
