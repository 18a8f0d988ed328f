/*
 * Creates a uniquely named folder under /tmp, fills and lists it for a test, and removes it with
 * all its contents on destruction. Modes are set by chmod after creation, because the umask would
 * otherwise take bits away from them.
 */
#include "tests/e2e/level_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace startset::testing {

LevelFolder::LevelFolder() {
  char pattern[] = "/tmp/startset-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
  // mkdtemp makes the folder for its owner alone, which would shut out an unprivileged run.
  chmod(path_.c_str(), 0777);
}

LevelFolder::~LevelFolder() {
  // Open up folders a test closed, so that everything can be removed.
  std::error_code ignored;
  // Each folder is visited before the iterator descends into it, so its mode is opened in time.
  // Links are passed over because chmod follows them and would change a target that may lie
  // outside.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) chmod(entry.path().c_str(), 0777);
  std::filesystem::remove_all(path_, ignored);
}

std::string LevelFolder::makeFolder(const std::string& name, unsigned mode) const {
  const std::string folder = *this / name;
  std::filesystem::create_directories(folder);
  chmod(folder.c_str(), mode);
  return folder;
}

std::string LevelFolder::write(const std::string& name, const std::string& bytes, unsigned mode) const {
  const std::string file = *this / name;
  {
    // The inner scope closes the stream, flushing what is left, before the mode is set and the
    // path returned.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file);
  }
  chmod(file.c_str(), mode);
  return file;
}

std::string LevelFolder::read(const std::string& name) const {
  // A file that is missing or cannot be opened reads as an empty string.
  std::ifstream in(*this / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> LevelFolder::names() const {
  std::vector<std::string> list;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    list.push_back(entry.path().filename().string());
  std::sort(list.begin(), list.end());
  return list;
}

std::vector<std::string> LevelFolder::files() const {
  std::vector<std::string> list;
  // Links to folders are neither entered nor listed: the iterator does not follow them, but
  // is_directory does.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
    if (!entry.is_directory()) list.push_back(entry.path().lexically_relative(path_).string());
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace startset::testing
