// Folder listing on Windows.
#include <windows.h>

#include "platform/failure.h"
#include "platform/folders.h"
#include "platform/win32/io_code.h"
#include "platform/win32/utf16.h"

namespace startset {

// Lists a folder's entries or makes a folder, passing UTF-16 paths to Windows and storing an I/O
// code in ioResult only on failure. An empty path, or one that is no folder, returns the listing's
// initial result.
FolderListing listFolder(const std::string& path) {
  FolderListing listing;
  if (path.empty()) return listing;
  const std::wstring wide = toUtf16(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return listing;
  // A bare drive must gain no backslash: "C:" means its current folder, "C:\" its root. So "C:"
  // searches "C:*", while "maps" searches "maps\*".
  const bool separated = path.back() == '\\' || path.back() == '/' || path.back() == ':';
  const std::string prefix = separated ? path : path + "\\";
  WIN32_FIND_DATAW found;
  const std::wstring pattern = (separated ? wide : wide + L"\\") + L"*";
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    ioResult = ioCodeForError(GetLastError());
    listing.result = FolderListing::Result::kFailed;
    return listing;
  }
  DWORD error = NO_ERROR;
  do {
    const std::string name = toUtf8(found.cFileName);
    // In a do-while, continue still runs the condition, so the search moves on.
    if (name == "." || name == "..") continue;
    listing.entries.push_back({name, prefix + name});
  } while (FindNextFileW(search, &found));
  // Read before FindClose, which may overwrite it; FindNextFileW returns zero at the end and on
  // errors alike.
  error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    ioResult = ioCodeForError(error);
    listing.result = FolderListing::Result::kFailed;
    listing.entries.clear();
    return listing;
  }
  listing.result = FolderListing::Result::kListed;
  return listing;
}

NewFolder makeNewFolder(const std::string& path) {
  if (CreateDirectoryW(toUtf16(path).c_str(), nullptr)) return NewFolder::kMade;
  const DWORD error = GetLastError();
  // An existing file of that name gives this error too.
  if (error == ERROR_ALREADY_EXISTS) return NewFolder::kExisted;
  ioResult = ioCodeForError(error);
  return NewFolder::kFailed;
}

}  // namespace startset
