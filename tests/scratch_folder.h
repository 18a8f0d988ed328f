// A scratch folder on the real disk, for unit and end-to-end tests alike:
// fresh for each test, open to every user (so that a run as an unprivileged
// user can work in it), and removed with everything in it, folders a test
// closed included. Names are UTF-8, as the file-system interface takes them;
// a name may hold '/' to reach into a subfolder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace startset::testing {

std::filesystem::path pathFromUtf8(const std::string& utf8);
std::string utf8FromPath(const std::filesystem::path& path);

// True when `path`, made absolute, lies inside a scratch folder of the tests.
bool insideAScratchFolder(const std::filesystem::path& path);

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The UTF-8 path of the folder, and of the entry `name` in it.
  std::string path() const { return utf8FromPath(root_); }
  std::string operator/(const std::string& name) const;

  // Makes the folder `name` and those it lies in; returns its path. The
  // permission bits count where the system has them.
  std::string makeFolder(const std::string& name, unsigned mode = 0777) const;
  // Writes `bytes` to the file `name`, making its folders first; returns its path.
  std::string write(const std::string& name, const std::string& bytes, unsigned mode = 0666) const;
  // The bytes of the file `name`; "" when there is none.
  std::string read(const std::string& name) const;
  // The names of the entries in the folder `name` ("" for this one), sorted.
  std::vector<std::string> names(const std::string& name = "") const;
  // Every entry below the folder that is not a folder, by its path inside it, sorted.
  std::vector<std::string> files() const;
  // Makes the character device `name` with the numbers of the system's device
  // `like` (such as "/dev/null"), so that a test aims the tools at a device
  // of its own and never at the machine's; returns its path, or "" when the
  // system refuses (only root may make devices).
  std::string makeDeviceLike(const std::string& name, const std::string& like) const;

 private:
  std::filesystem::path root_;
};

}  // namespace startset::testing
