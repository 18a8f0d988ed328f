#include "tests/scratch_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace startset::testing {

std::filesystem::path pathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

ScratchFolder::ScratchFolder() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    root_ = base / ("startset-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(root_)) return;
  }
  throw std::runtime_error("no scratch folder could be made");
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::operator/(const std::string& name) const {
  return utf8FromPath(root_ / pathFromUtf8(name));
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = root_ / pathFromUtf8(name);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + name);
  return utf8FromPath(file);
}

std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream in(root_ / pathFromUtf8(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ScratchFolder::makeFolder(const std::string& name) const {
  std::filesystem::create_directories(root_ / pathFromUtf8(name));
}

std::vector<std::string> ScratchFolder::names(const std::string& name) const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / pathFromUtf8(name)))
    found.push_back(utf8FromPath(entry.path().filename()));
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace startset::testing
