// Files on Windows. Names arrive as UTF-8 and reach the wide API as UTF-16,
// so a level in any folder can be read and written.
#include <windows.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/open_files.h"
#include "platform/pending_temporary.h"
#include "platform/temporary_name.h"
#include "platform/win32/io_code.h"
#include "platform/win32/utf16.h"

namespace startset {
namespace {

void storeLastError() { ioResult = ioCodeForError(GetLastError()); }

// Other programs may read and write the level while we have it open, as they
// may while the game or an editor has it.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The temporary file being written, so that Ctrl+C or a closing console can
// remove it. The handler runs on a thread of its own: it reads only this
// static storage and deletes the file, which the temporary's sharing allows
// while it is still open.
PendingTemporary<wchar_t, 32768> pending;

BOOL WINAPI removeTempOnInterrupt(DWORD) {
  if (const wchar_t* path = pending.path()) DeleteFileW(path);
  return FALSE;  // the default handler then ends the process
}

void installInterruptHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(removeTempOnInterrupt, TRUE);
}

HANDLE handleOf(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// A handle that closes itself, so that no path out of a function leaves one
// open.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (valid()) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Opens `name` without any access, so that no device or pipe is set to work,
// only to ask the system about it.
OwnedHandle openToAsk(const std::wstring& name) {
  return OwnedHandle(CreateFileW(name.c_str(), 0, kShareReadWrite | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}
std::intptr_t stored(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// The position just after the folder part of a path, 0 when it has none.
std::size_t nameStart(const std::string& path) {
  const auto separator = path.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

// The full path that the system makes of a name.
std::wstring fullPathOf(const std::wstring& name) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // too small: length counts the terminating zero
  }
}

// True for a path in the device space, such as \\.\COM1.
bool isDevicePath(std::wstring_view path) { return path.substr(0, 4) == L"\\\\.\\"; }

// The path that a file handle finally leads to, through any link.
std::wstring finalPathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(
        file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // too small: length counts the terminating zero
  }
}

// The attributes that the replacement takes over from the level. The archive
// bit is set as for any file whose content changed; read-only cannot be set,
// since a read-only level is refused.
DWORD keptAttributes(DWORD level) {
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  return (level & kKept) | FILE_ATTRIBUTE_ARCHIVE;
}

// The buffer in which small pieces are gathered, and the largest piece that
// is copied into it rather than written on its own.
constexpr std::size_t kStagingBytes = 1u << 20;
constexpr std::size_t kLargestGathered = 64u << 10;

class Win32FileSystem;

// Pieces on their way to one file, in order: small ones gathered in the
// staging buffer, large ones written directly. Without a staging buffer every
// piece is written on its own. Counts only the bytes the file has taken.
class GatheredWrite {
 public:
  GatheredWrite(Win32FileSystem& files, FileSystem::Handle file, char* staging)
      : files_(files), file_(file), staging_(staging) {}

  // False once a write has failed; nothing more is written then.
  bool add(const void* data, std::size_t size) {
    if (staging_ == nullptr || size > kLargestGathered) return finish() && writeOut(data, size);
    if (size > kStagingBytes - held_ && !finish()) return false;
    std::memcpy(staging_ + held_, data, size);
    held_ += size;
    return true;
  }

  // Writes what is gathered; false when that failed.
  bool finish() {
    const std::size_t held = held_;
    held_ = 0;
    return writeOut(staging_, held);
  }

  std::size_t done() const { return done_; }

 private:
  bool writeOut(const void* data, std::size_t size);

  Win32FileSystem& files_;
  FileSystem::Handle file_;
  char* staging_;
  std::size_t held_ = 0;
  std::size_t done_ = 0;
};

class Win32FileSystem : public FileSystem {
 public:
  Kind kindOf(const std::string& path) override {
    const std::wstring name = toUtf16(path);
    // A device name (COM1, AUX, NUL, with or without an extension) stands
    // for the device in every folder: its full path is in the device space.
    if (isDevicePath(fullPathOf(name))) return Kind::kOther;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
      return GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? Kind::kTooManyLinks : Kind::kMissing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::kMissing;
    // What else the name leads to, the handle tells; opened without any
    // access, so that no device or pipe is set to work.
    const OwnedHandle file = openToAsk(name);
    if (!file.valid()) return Kind::kFile;  // reading it will tell why
    return GetFileType(file.get()) == FILE_TYPE_DISK ? Kind::kFile : Kind::kOther;
  }

  Handle openForReading(const std::string& path) override {
    const HANDLE file = CreateFileW(toUtf16(path).c_str(), GENERIC_READ, kShareReadWrite, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      storeLastError();
      return kNoFile;
    }
    return files_.add(OpenFile{stored(file), {}, {}});
  }

  std::size_t read(Handle file, void* data, std::size_t size) override {
    const HANDLE handle = nativeHandle(file);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    std::size_t done = 0;
    while (done < size) {
      DWORD got = 0;
      if (!ReadFile(handle, static_cast<char*>(data) + done, chunk(size - done), &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_HANDLE_EOF && error != ERROR_BROKEN_PIPE)
          ioResult = ioCodeForError(error);
        break;
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  std::uint64_t bytesLeft(Handle file) override {
    const HANDLE handle = nativeHandle(file);
    LARGE_INTEGER size{}, at{}, none{};
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handle, &size) || !SetFilePointerEx(handle, none, &at, FILE_CURRENT) ||
        at.QuadPart < 0)
      return kUnknownLength;
    return at.QuadPart > size.QuadPart ? 0
                                       : static_cast<std::uint64_t>(size.QuadPart - at.QuadPart);
  }

  Handle openReplacement(const std::string& path) override {
    std::wstring target = toUtf16(path);
    // Opening for writing, with the right to delete that the final rename
    // needs, tells whether the level may be replaced before any temporary file
    // exists: a read-only level gives access denied, and one that another
    // program holds without sharing gives a sharing violation.
    const OwnedHandle probe(CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                        kShareReadWrite | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid()) {
      storeLastError();
      return kNoFile;
    }
    // Replace the file itself, not a symbolic link that leads to it. Where
    // the system cannot name the file, the name given still reaches it.
    std::wstring resolved = finalPathOf(probe.get());
    if (!resolved.empty()) target = std::move(resolved);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(probe.get(), &info) != 0;
    const DWORD attributes = known ? keptAttributes(info.dwFileAttributes) : FILE_ATTRIBUTE_NORMAL;
    return createTemporary(toUtf8(target), attributes, known ? &info.ftCreationTime : nullptr);
  }

  NewOutput openNewOutput(const std::string& path, const std::string& keepApartFrom) override {
    std::wstring target = toUtf16(path);
    // A device name stands for the device in every folder.
    if (isDevicePath(fullPathOf(target))) return {kNoFile, Refusal::kNotAFile};
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND) {
        ioResult = ioCodeForError(error);
        return {};
      }
    } else {
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {kNoFile, Refusal::kNotAFile};
      const OwnedHandle existing = openToAsk(target);
      if (!existing.valid()) {
        storeLastError();
        return {};
      }
      if (GetFileType(existing.get()) != FILE_TYPE_DISK) return {kNoFile, Refusal::kNotAFile};
      // The same file, under whatever name: the same volume and file index.
      const OwnedHandle kept = openToAsk(toUtf16(keepApartFrom));
      BY_HANDLE_FILE_INFORMATION output{};
      BY_HANDLE_FILE_INFORMATION level{};
      const bool known = GetFileInformationByHandle(existing.get(), &output) != 0;
      if (known && kept.valid() && GetFileInformationByHandle(kept.get(), &level) &&
          output.dwVolumeSerialNumber == level.dwVolumeSerialNumber &&
          output.nFileIndexHigh == level.nFileIndexHigh &&
          output.nFileIndexLow == level.nFileIndexLow)
        return {kNoFile, Refusal::kKeptApart};
      // Replace the file itself, not a symbolic link that leads to it.
      std::wstring resolved = finalPathOf(existing.get());
      if (!resolved.empty()) target = std::move(resolved);
      // An old picture keeps its attributes, as a replaced level does.
      if (known)
        return {createTemporary(toUtf8(target), keptAttributes(output.dwFileAttributes),
                                &output.ftCreationTime),
                Refusal::kNone};
    }
    return {createTemporary(toUtf8(target), FILE_ATTRIBUTE_NORMAL, nullptr), Refusal::kNone};
  }

  std::size_t writePieces(Handle file, const Piece* pieces, std::size_t count) override {
    // Windows has no gathering write for ordinary files, and a level comes as
    // thousands of small pieces: those are copied together and written a
    // large run at a time. A large piece is written from where it lies.
    GatheredWrite gathered(*this, file, staging());
    for (std::size_t i = 0; i < count; ++i)
      if (!gathered.add(pieces[i].data, pieces[i].size)) break;
    gathered.finish();
    return gathered.done();
  }

  std::size_t writeAll(Handle file, const void* data, std::size_t size) {
    const HANDLE handle = nativeHandle(file);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    std::size_t done = 0;
    while (done < size) {
      DWORD put = 0;
      if (!WriteFile(handle, static_cast<const char*>(data) + done, chunk(size - done), &put,
                     nullptr)) {
        storeLastError();
        break;
      }
      if (put == 0) {
        ioResult = kIoDiskFull;
        break;
      }
      done += put;
    }
    return done;
  }

  void syncToDisk(Handle file) override {
    const HANDLE handle = nativeHandle(file);
    if (handle != INVALID_HANDLE_VALUE && !FlushFileBuffers(handle)) storeLastError();
  }

  void close(Handle file) override {
    const HANDLE handle = handleOf(files_.release(file));
    if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle)) storeLastError();
  }

  void commitReplacement(Handle file) override {
    OpenFile* open = files_.replacement(file);
    if (open == nullptr) return;
    // Write-through: the call returns once the rename itself is on disk.
    if (!MoveFileExW(toUtf16(open->temporaryPath).c_str(), toUtf16(open->levelPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      storeLastError();
      return;
    }
    pending.clear();
    open->temporaryPath.clear();
  }

  void discardReplacement(Handle file) override {
    OpenFile* open = files_.replacement(file);
    if (open == nullptr) return;
    if (open->native != files_.closed()) CloseHandle(handleOf(open->native));
    open->native = files_.closed();
    DeleteFileW(toUtf16(open->temporaryPath).c_str());
    pending.clear();
    open->temporaryPath.clear();
  }

 private:
  // Creates the temporary file beside `target` (UTF-8, the file it will
  // replace), under a name no other file has, and records it for removal
  // should the console end the run.
  Handle createTemporary(const std::string& target, DWORD attributes, const FILETIME* created) {
    installInterruptHandler();
    const std::size_t name = nameStart(target);
    for (unsigned attempt = 0;; ++attempt) {
      // The temporary stands beside the target, so that the rename stays on
      // one volume and is atomic.
      const std::string temp =
          target.substr(0, name) +
          temporaryName(std::string_view(target).substr(name), GetCurrentProcessId(), attempt);
      const std::wstring wideTemp = toUtf16(temp);
      files_.reserveOne();  // so that recording it cannot fail once it exists
      const HANDLE file =
          CreateFileW(wideTemp.c_str(), GENERIC_WRITE, kShareReadWrite | FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, attributes, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100)
          continue;
        ioResult = ioCodeForError(error);
        return kNoFile;
      }
      pending.set(wideTemp);
      // A replaced level keeps its creation time; a failure only means it is
      // not ours to keep.
      if (created != nullptr) SetFileTime(file, created, nullptr, nullptr);
      return files_.add(OpenFile{stored(file), temp, target});
    }
  }

  // The staging buffer of GatheredWrite, made on first use and kept for the
  // run; null when no memory is left for it.
  char* staging() {
    if (staging_ == nullptr) staging_.reset(new (std::nothrow) char[kStagingBytes]);
    return staging_.get();
  }

  // ReadFile and WriteFile take 32-bit sizes.
  static DWORD chunk(std::size_t left) {
    constexpr std::size_t kLargest = 1u << 30;
    return static_cast<DWORD>(left < kLargest ? left : kLargest);
  }

  // The handle of an open file, or INVALID_HANDLE_VALUE with code 103 stored.
  HANDLE nativeHandle(Handle file) { return handleOf(files_.native(file)); }

  OpenFiles files_{stored(INVALID_HANDLE_VALUE)};
  std::unique_ptr<char[]> staging_;
};

bool GatheredWrite::writeOut(const void* data, std::size_t size) {
  if (size == 0) return true;
  const std::size_t put = files_.writeAll(file_, data, size);
  done_ += put;
  return put == size;
}

}  // namespace

FileSystem& systemFileSystem() {
  static Win32FileSystem fileSystem;
  return fileSystem;
}

}  // namespace startset
