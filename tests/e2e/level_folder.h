// A scratch folder for one end-to-end test, open to every user so that runs
// as an unprivileged user can work in it.
#pragma once

#include <string>
#include <vector>

namespace startset::testing {

class LevelFolder {
 public:
  LevelFolder();
  ~LevelFolder();
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Makes the folder `name` inside this one and returns its path.
  std::string makeFolder(const std::string& name, unsigned mode = 0777) const;
  // Writes `bytes` to the file `name` with permission bits `mode`.
  std::string write(const std::string& name, const std::string& bytes, unsigned mode = 0666) const;
  std::string read(const std::string& name) const;
  // The names in the folder, sorted.
  std::vector<std::string> names() const;
  // Every file below the folder, by its path inside it, sorted.
  std::vector<std::string> files() const;

 private:
  std::string path_;
};

}  // namespace startset::testing
