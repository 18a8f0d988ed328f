// The temporary file being written, kept where a signal handler (POSIX) or a
// console control handler (Windows, on a thread of its own) may read it and
// remove the file before the process ends. Static storage and a lock-free
// flag: such handlers may touch nothing else.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace startset {

template <typename Char, std::size_t kCapacity>
class PendingTemporary {
  static_assert(std::atomic<bool>::is_always_lock_free);

 public:
  // Records `path`; a path too long to hold is not recorded (and then an
  // interrupt leaves its file behind).
  void set(std::basic_string_view<Char> path) {
    set_.store(false);
    if (path.size() >= kCapacity) return;
    std::memcpy(path_, path.data(), path.size() * sizeof(Char));
    path_[path.size()] = Char{};
    set_.store(true);
  }

  void clear() { set_.store(false); }

  // The recorded path, or null.
  const Char* path() const { return set_.load() ? path_ : nullptr; }

 private:
  Char path_[kCapacity] = {};
  std::atomic<bool> set_{false};
};

}  // namespace startset
