#include "platform/posix/kept_attributes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace startset {
namespace {

#if defined(__linux__)
// An access control list grants access: one that cannot be copied ends the
// replacement. Every other attribute is kept where the system allows it.
bool isAccessControlList(const std::string& name) { return name.rfind("system.", 0) == 0; }

constexpr const char* kAccessAcl = "system.posix_acl_access";

// In the stored form of a POSIX access control list (a 4-byte version, then
// entries of a 2-byte tag, 2-byte permissions and a 4-byte id), takes every
// permission away from the entry of the owning group.
void clearOwningGroup(std::vector<char>& acl) {
  constexpr std::uint16_t kGroupObject = 0x04;
  for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
    std::uint16_t tag = 0;
    std::memcpy(&tag, acl.data() + at, sizeof tag);
    if (tag == kGroupObject) std::memset(acl.data() + at + 2, 0, 2);
  }
}

std::vector<char> readAll(ssize_t (*get)(int, const char*, void*, std::size_t), int file,
                          const char* name, bool* ok) {
  std::vector<char> bytes;
  for (;;) {
    const ssize_t size = get(file, name, nullptr, 0);
    if (size < 0) break;
    bytes.resize(static_cast<std::size_t>(size) + 1);
    const ssize_t got = get(file, name, bytes.data(), bytes.size());
    if (got >= 0 && static_cast<std::size_t>(got) < bytes.size()) {
      bytes.resize(static_cast<std::size_t>(got));
      *ok = true;
      return bytes;
    }
    if (got < 0 && errno != ERANGE) break;  // it grew in between: ask again
  }
  *ok = false;
  return {};
}

// The names of `file`'s extended attributes into `names`. Returns 0, or the
// errno of a list that could not be read: then nobody can tell whether the
// file has an access control list, and the replacement must not go ahead. A
// file system without extended attributes has none to list.
int attributeNames(int file, std::vector<std::string>& names) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = flistxattr(file, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    if (size == 0) return 0;
    list.resize(static_cast<std::size_t>(size) + 1);
    const ssize_t got = flistxattr(file, list.data(), list.size());
    if (got >= 0 && static_cast<std::size_t>(got) < list.size()) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (got < 0 && errno != ERANGE) return errno;  // ERANGE: it grew in between
  }
  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    if (!name.empty()) names.push_back(name);
  }
  return 0;
}

ssize_t getAttribute(int file, const char* name, void* value, std::size_t size) {
  return fgetxattr(file, name, value, size);
}

int copyAttributes(int from, int to, bool groupKept) {
  std::vector<std::string> names;
  if (const int error = attributeNames(from, names); error != 0) return error;
  for (const std::string& name : names) {
    bool ok = false;
    std::vector<char> value = readAll(getAttribute, from, name.c_str(), &ok);
    const bool required = isAccessControlList(name);
    if (!ok) {
      if (required) return errno;
      continue;
    }
    if (name == kAccessAcl && !groupKept) clearOwningGroup(value);
    if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 && required) return errno;
  }
  return 0;
}
#endif

}  // namespace

int keepAttributes(int from, const struct stat& level, int to) {
  // The owner can be given only by a privileged user; the group also by a
  // member of it. A file whose group cannot be kept loses the group's access
  // rather than grant it to the user's own group; one whose owner or group
  // cannot be kept loses its set-user-id or set-group-id bit, rather than run
  // as the user who replaced it.
  const bool groupKept = fchown(to, level.st_uid, level.st_gid) == 0 ||
                         fchown(to, static_cast<uid_t>(-1), level.st_gid) == 0;
  struct stat made {};
  const bool ownerKept = fstat(to, &made) == 0 && made.st_uid == level.st_uid;
  mode_t mode = level.st_mode & 07777;
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) mode &= ~static_cast<mode_t>(070 | S_ISGID);
  static_cast<void>(fchmod(to, mode));  // the new file is the user's: this cannot be refused
#if defined(__linux__)
  return copyAttributes(from, to, groupKept);
#else
  static_cast<void>(from);
  return 0;
#endif
}

}  // namespace startset
