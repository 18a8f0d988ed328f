#include "tests/e2e/output_guard.h"

#include <filesystem>
#include <stdexcept>

#include "tests/scratch_folder.h"

namespace startset::testing {

namespace fs = std::filesystem;

namespace {

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> outputsNamed(const std::vector<std::string>& words) {
  std::vector<std::string> outputs;
  if (words.empty()) return outputs;
  const std::string program = baseName(words[0]);
  if (program.starts_with("startset-rooms")) {
    for (std::size_t i = 1; i + 1 < words.size(); ++i)
      if ((words[i] == "--svg" || words[i] == "--html") && words[i + 1] != "-")
        outputs.push_back(words[i + 1]);
  } else if (program == "startset" || program == "startset.exe") {
    // startset drops empty arguments, and with four or more left it writes
    // the level the first one names.
    std::vector<std::string> given;
    for (std::size_t i = 1; i < words.size(); ++i)
      if (!words[i].empty()) given.push_back(words[i]);
    if (given.size() >= 4) outputs.push_back(given[0]);
  }
  return outputs;
}

std::string whereOutputLands(const std::string& name, const std::string& folder,
                             const std::string& input) {
  std::error_code error;
  const fs::path start = folder.empty() ? fs::current_path() : pathFromUtf8(folder);
  fs::path path = (start / pathFromUtf8(name)).lexically_normal();
  // A loop of links ends where it stands: still the name the tool was given.
  for (int hops = 0; hops < 40; ++hops) {
    if (path == "/proc/self/fd/0") {
      path = pathFromUtf8(input);
      continue;
    }
    if (!fs::is_symlink(path, error)) break;
    path = (path.parent_path() / fs::read_symlink(path, error)).lexically_normal();
  }
  const fs::path parent = fs::weakly_canonical(path.parent_path(), error);
  return utf8FromPath(error ? path : parent / path.filename());
}

void refuseOutputsOutsideScratch(const std::vector<std::string>& words, const std::string& folder,
                                 const std::string& input) {
  for (const std::string& name : outputsNamed(words)) {
    const std::string lands = whereOutputLands(name, folder, input);
    // /proc takes no new file: a level there can never be replaced.
    if (lands.starts_with("/proc/")) continue;
    if (!insideAScratchFolder(pathFromUtf8(lands)))
      throw std::logic_error("test harness: the run would write " + name + " (" + lands +
                             "), outside the test's scratch folder");
  }
}

}  // namespace startset::testing
