// A scratch folder on the real disk for tests of the system's own file
// system, removed with everything in it. Names are UTF-8, as the file-system
// interface takes them; an entry name may hold '/' to reach into a subfolder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace startset::testing {

std::filesystem::path pathFromUtf8(const std::string& utf8);
std::string utf8FromPath(const std::filesystem::path& path);

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return root_; }
  // The UTF-8 path of the entry `name`.
  std::string operator/(const std::string& name) const;

  // Writes `bytes` to the file `name`, making its folders first; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  void makeFolder(const std::string& name) const;
  // The names of the entries in the folder `name` ("" for this one), sorted.
  std::vector<std::string> names(const std::string& name = "") const;

 private:
  std::filesystem::path root_;
};

}  // namespace startset::testing
