/* The least work that rewriting a file safely takes, in C with nothing but the
 * C runtime loaded: read the whole file once, write it to a temporary file in
 * the same folder, flush that to disk, rename it over the original and flush
 * the folder. Nothing is parsed, checked or printed. It is the floor that the
 * benchmark holds the tool against; bench/durable_copy.cc does the same work
 * with the C++ runtime loaded, as the tool has it.
 *
 *   durable_copy_c <file>
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

static void fail(const char* what, const char* path) {
  fprintf(stderr, "durable_copy_c: %s %s\n", what, path);
  exit(1);
}

#if defined(_WIN32)

/* Windows has no flush of a folder; the rename is asked to reach the disk
 * before it returns instead. */
static void durableCopy(const char* path, const char* temp) {
  HANDLE in = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (in == INVALID_HANDLE_VALUE) fail("cannot open", path);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(in, &size)) fail("cannot stat", path);
  DWORD bytes = (DWORD)size.QuadPart;
  char* data = malloc(bytes == 0 ? 1 : bytes);
  if (data == NULL) fail("no memory for", path);
  DWORD got = 0;
  if (!ReadFile(in, data, bytes, &got, NULL) || got != bytes) fail("cannot read", path);
  CloseHandle(in);

  HANDLE out =
      CreateFileA(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (out == INVALID_HANDLE_VALUE) fail("cannot create", temp);
  DWORD put = 0;
  if (!WriteFile(out, data, bytes, &put, NULL) || put != bytes) fail("cannot write", temp);
  if (!FlushFileBuffers(out)) fail("cannot flush", temp);
  if (!CloseHandle(out)) fail("cannot close", temp);
  if (!MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    fail("cannot rename over", path);
}

#else

static void durableCopy(const char* path, const char* temp) {
  int in = open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("cannot open", path);
  struct stat info;
  if (fstat(in, &info) != 0) fail("cannot stat", path);
  size_t size = (size_t)info.st_size;
  char* data = malloc(size == 0 ? 1 : size);
  if (data == NULL) fail("no memory for", path);
  if (read(in, data, size) != (ssize_t)size) fail("cannot read", path);
  close(in);

  int out = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) fail("cannot create", temp);
  if (write(out, data, size) != (ssize_t)size) fail("cannot write", temp);
  if (fsync(out) != 0) fail("cannot flush", temp);
  if (close(out) != 0) fail("cannot close", temp);
  if (rename(temp, path) != 0) fail("cannot rename over", path);

  /* The folder is the part of the path before its last slash. */
  char* folder = strdup(path);
  if (folder == NULL) fail("no memory for", path);
  char* slash = strrchr(folder, '/');
  if (slash == NULL) {
    strcpy(folder, ".");
  } else if (slash == folder) {
    folder[1] = '\0';
  } else {
    *slash = '\0';
  }
  int folderFd = open(folder, O_RDONLY | O_CLOEXEC);
  if (folderFd < 0) fail("cannot open the folder of", path);
  if (fsync(folderFd) != 0) fail("cannot flush the folder of", path);
  close(folderFd);
  free(folder);
}

#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: durable_copy_c <file>\n");
    return 2;
  }
  const char* path = argv[1];
  static const char kSuffix[] = ".durable_copy.tmp";
  char* temp = malloc(strlen(path) + sizeof kSuffix);
  if (temp == NULL) fail("no memory for", path);
  strcpy(temp, path);
  strcat(temp, kSuffix);
  durableCopy(path, temp);
  free(temp);
  return 0;
}
