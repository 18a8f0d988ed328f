// The least work that rewriting a level safely takes, as a yardstick for the
// tool: read the whole file once, write it to a temporary file in the same
// folder, flush that to disk, rename it over the original and flush the
// folder. Nothing is parsed, checked or printed.
//
//   durable_copy <file>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& path) {
  std::perror((std::string("durable_copy: ") + what + " " + path).c_str());
  std::exit(1);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: durable_copy <file>\n");
    return 2;
  }
  const std::string path = argv[1];

  const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("cannot open", path);
  struct stat info {};
  if (fstat(in, &info) != 0) fail("cannot stat", path);
  const auto size = static_cast<std::size_t>(info.st_size);
  char* data = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
  if (data == nullptr) fail("no memory for", path);
  if (read(in, data, size) != static_cast<ssize_t>(size)) fail("cannot read", path);
  close(in);

  const std::string temp = path + ".durable_copy.tmp";
  const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) fail("cannot create", temp);
  if (write(out, data, size) != static_cast<ssize_t>(size)) fail("cannot write", temp);
  if (fsync(out) != 0) fail("cannot flush", temp);
  if (close(out) != 0) fail("cannot close", temp);
  if (rename(temp.c_str(), path.c_str()) != 0) fail("cannot rename over", path);

  const int folder = open(folderOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (folder < 0) fail("cannot open the folder of", path);
  if (fsync(folder) != 0) fail("cannot flush the folder of", path);
  close(folder);
  return 0;
}
