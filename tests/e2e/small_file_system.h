// A file system of a few pages that fills up as a real disk does: a tmpfs
// mounted on a folder in a mount namespace of the test's own, so that the rest
// of the system never sees it. Linux only.
#pragma once

#include <cstddef>
#include <string>

namespace startset::testing {

class SmallFileSystem {
 public:
  // Mounts a tmpfs of `bytes` bytes on the existing, empty `folder`.
  SmallFileSystem(const std::string& folder, std::size_t bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  // False when this system does not let the tests mount it.
  bool mounted() const { return mounted_; }

  // The bytes that files may still take.
  std::size_t freeBytes() const;

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace startset::testing
