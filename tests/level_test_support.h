// Helpers shared by the tests of the reader and the writer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "level/level.h"
#include "platform/failure.h"

namespace startset::testing {

// True when every byte of the record is zero.
inline bool isAllZero(const Level& level) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&level);
  for (std::size_t i = 0; i < sizeof level; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Reads or writes the file `name` in the layout its name gives, as a run does.
inline LevelOutcome loadNamed(Level& level, const std::string& name, FileSystem& files) {
  return loadLevel(level, name, layoutForName(name), files);
}
inline LevelOutcome saveNamed(Level& level, const std::string& name, FileSystem& files) {
  return saveLevel(level, name, layoutForName(name), files);
}

// The I/O code of the EInOutError that `action` raises, or -1 when it raises none.
inline int ioFailureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& failure) {
    return failure.code();
  }
  return -1;
}

}  // namespace startset::testing
