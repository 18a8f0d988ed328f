/*
 * Gives a test its own folder under the system's temporary directory and removes it with
 * everything inside when the object goes. Names are UTF-8 and relative to that folder, and the
 * methods that make something return its full path. insideAScratchFolder recognises such folders
 * by name alone, so the constructor's naming and isScratchName must stay in step.
 */
#include "tests/scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace startset::testing {

namespace fs = std::filesystem;

fs::path pathFromUtf8(const std::string& utf8) {
  // Going through char8_t makes the bytes count as UTF-8 on every platform; a plain std::string
  // would be read in the native narrow encoding.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

namespace {

constexpr const char kScratchPrefix[] = "startset-test-";

bool isScratchName(const std::string& name) {
  const std::string prefix = kScratchPrefix;
  // At least one digit must follow the prefix: "startset-test-42" passes, "startset-test-" and
  // "startset-test-4a" do not.
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool insideAScratchFolder(const fs::path& path) {
  std::error_code error;
  const fs::path base = fs::weakly_canonical(fs::temp_directory_path(), error);
  if (error) return false;
  // Normalising first folds "..", so a path that steps out of a scratch folder is judged by where
  // it ends up. Links in the path are not resolved, while those in the base are.
  const fs::path inside = fs::absolute(path, error).lexically_normal().lexically_relative(base);
  if (error || inside.empty()) return false;
  auto part = inside.begin();
  // The folder itself is no output; an entry in it (or deeper) is.
  return isScratchName(utf8FromPath(*part)) && ++part != inside.end() && *part != "..";
}

ScratchFolder::ScratchFolder() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    root_ = base / (kScratchPrefix + std::to_string(random()));
    // False means the name is already taken, so another number is tried rather than sharing a
    // folder; other failures throw.
    if (fs::create_directory(root_)) {
      fs::permissions(root_, fs::perms::all);
      return;
    }
  }
  throw std::runtime_error("no scratch folder could be made");
}

ScratchFolder::~ScratchFolder() {
  // Open up folders a test closed, so that everything can be removed.
  std::error_code ignored;
  // A folder is visited before the iterator descends into it, so its permissions are opened in
  // time. Links are skipped because the change would reach their target, perhaps outside this
  // folder.
  for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
      fs::permissions(entry.path(), fs::perms::all, ignored);
  fs::remove_all(root_, ignored);
}

// The name must be relative, since an absolute one would replace root_. Nothing is created here.
std::string ScratchFolder::operator/(const std::string& name) const {
  return utf8FromPath(root_ / pathFromUtf8(name));
}

std::string ScratchFolder::makeFolder(const std::string& name, unsigned mode) const {
  const fs::path folder = root_ / pathFromUtf8(name);
  fs::create_directories(folder);
  // The mode goes to the last folder only; parents made on the way keep the default.
  fs::permissions(folder, static_cast<fs::perms>(mode));
  return utf8FromPath(folder);
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes,
                                 unsigned mode) const {
  const fs::path file = root_ / pathFromUtf8(name);
  fs::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Output is buffered, so a failed write may show only at the flush. The block then closes the
    // file before its mode is changed, which may take away write access.
    if (!out.flush()) throw std::runtime_error("cannot write " + name);
  }
  fs::permissions(file, static_cast<fs::perms>(mode));
  return utf8FromPath(file);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream in(root_ / pathFromUtf8(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchFolder::names(const std::string& name) const {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(root_ / pathFromUtf8(name)))
    found.push_back(utf8FromPath(entry.path().filename()));
  // Directory order is unspecified, so the names are sorted to let tests compare whole lists.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> ScratchFolder::files() const {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    if (!entry.is_directory())
      found.push_back(utf8FromPath(entry.path().lexically_relative(root_)));
  std::sort(found.begin(), found.end());
  return found;
}

// An empty result means no device could be made, so a caller has to check for it: on Windows, when
// `like` is not a character device, or when mknod is refused, as it commonly is without
// privileges.
std::string ScratchFolder::makeDeviceLike(const std::string& name, const std::string& like) const {
#ifdef _WIN32
  static_cast<void>(name);
  static_cast<void>(like);
  return "";
#else
  struct stat device {};
  if (stat(like.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return "";
  const std::string path = *this / name;
  // Copying the device number makes the new node lead to the same device as `like`.
  if (mknod(path.c_str(), S_IFCHR | 0666, device.st_rdev) != 0) return "";
  return path;
#endif
}

}  // namespace startset::testing
