/*
 * Drives the tools as child processes for the end-to-end tests and inspects what they leave on
 * disk. Both run methods record unexpected standard error or a signal as a test failure, yet still
 * return the result so that the test can go on to check output and status. The remaining helpers
 * hand work to external programs through the shell, or look at links, sockets and file names
 * directly.
 */
#include "tests/e2e/end_to_end.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace startset::testing {

bool isLinkTo(const std::string& link, const std::string& target) {
  std::error_code error;
  // The error_code overloads make a missing path give false instead of throwing. The link's stored
  // text is compared unresolved, so a relative link does not match an absolute target.
  return std::filesystem::is_symlink(link, error) &&
         std::filesystem::read_symlink(link, error) == target;
}

std::string accessControlList(const std::string& path) {
  std::string text;
  const std::string command = "getfacl --omit-header --absolute-names '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  char line[256];
  while (pipe && fgets(line, sizeof line, pipe)) text += line;
  if (pipe) pclose(pipe);
  return text;
}

bool addToAccessControlList(const std::string& path, const std::string& entries) {
  return std::system(("setfacl -m " + entries + " '" + path + "'").c_str()) == 0;
}

bool makeSocket(const std::string& path) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  // Binding creates the socket file, and fails if something already exists at the path.
  const bool bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(listener);
  return bound;
}

bool isTemporaryFileOf(const std::string& name, const std::string& level) {
  // For level.phd, level.phd.startset-0a1b2c3d.tmp matches; the level's own name does not, nor
  // does a suffix with capitals.
  static const std::regex suffix("\\.startset-[0-9a-z]{8}\\.tmp");
  return name.size() > level.size() && name.compare(0, level.size(), level) == 0 &&
         std::regex_match(name.substr(level.size()), suffix);
}

ToolRun EndToEnd::run(const Args& arguments, const RunOptions& options) {
  ToolRun result = runTool(arguments, options);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.signal, 0);
  return result;
}

void EndToEnd::expectTranscript(const std::string& out, const std::string& name) {
  const std::string path = std::string(STARTSET_GOLDEN_DIR) + "/" + name;
  // In update mode nothing is compared, so the test cannot fail here on a changed transcript.
  if (std::getenv("STARTSET_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << out;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  const std::string golden{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(out, golden) << "transcript " << name;
}

std::string EndToEnd::jqRaw(const std::string& json, const std::string& filter) {
  const std::string input = folder.write("out.json", json);
  // The filter stands in single quotes for the shell, so it must not contain one itself. The
  // out.json written above stays in the scratch folder and shows up in later listings.
  const std::string command = "jq -e -r '" + filter + "' " + input;
  std::string result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.append(buffer, got);
    // With -e, a last result of false or null also gives a nonzero status, and any text already
    // read is dropped.
    if (pclose(pipe) != 0) return "<jq failed>";
  }
  while (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

ToolRun EndToEnd::runRooms(const Args& arguments, RunOptions options) {
  if (options.folder.empty()) options.folder = folder.path();
  Args command{roomsBinary()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ToolRun result = runWithRunner(command, options);
  if (!options.errorToTerminal) {
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(result.signal, 0) << "the run hung or crashed";
  return result;
}

}  // namespace startset::testing
