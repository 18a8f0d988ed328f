// What only Windows' file system does to the level: attributes, and sharing
// with other handles.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/win32/utf16.h"
#include "tests/scratch_folder.h"

namespace startset {
namespace {

using Names = std::vector<std::string>;

// Writes `size` bytes as one piece, the way every write goes.
std::size_t writeBytes(FileSystem& files, FileSystem::Handle file, const void* data,
                       std::size_t size) {
  const FileSystem::Piece piece{data, size};
  return files.writePieces(file, &piece, 1);
}

// Points the program's calls of `function` in kernel32 at `replacement` for
// as long as it lives, through the program's import table, so that a test can
// see what the file system asks of Windows where Wine cannot show it.
class KernelCallSpy {
 public:
  KernelCallSpy(const char* function, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
      if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0) continue;
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* named =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) != 0) continue;
        slot_ = &slots->u1.Function;
        original_ = *slot_;
        set(reinterpret_cast<ULONG_PTR>(replacement));
        return;
      }
    }
  }
  ~KernelCallSpy() {
    if (slot_ != nullptr) set(original_);
  }
  KernelCallSpy(const KernelCallSpy&) = delete;
  KernelCallSpy& operator=(const KernelCallSpy&) = delete;

  bool installed() const { return slot_ != nullptr; }
  // The function the calls went to before, for the replacement to call on.
  template <typename Function>
  Function original() const {
    return reinterpret_cast<Function>(original_);
  }

 private:
  void set(ULONG_PTR address) {
    DWORD was = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &was);
    *slot_ = address;
    VirtualProtect(slot_, sizeof *slot_, was, &was);
  }

  ULONG_PTR* slot_ = nullptr;
  ULONG_PTR original_ = 0;
};

// What the spies saw, and the functions they pass the calls on to.
std::vector<DWORD> writeSizes;
std::vector<FILETIME> creationTimesSet;
decltype(&WriteFile) systemWriteFile = nullptr;
decltype(&SetFileTime) systemSetFileTime = nullptr;

BOOL WINAPI recordedWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                              LPOVERLAPPED overlapped) {
  writeSizes.push_back(size);
  return systemWriteFile(file, data, size, written, overlapped);
}

BOOL WINAPI recordedSetFileTime(HANDLE file, const FILETIME* created, const FILETIME* accessed,
                                const FILETIME* written) {
  if (created != nullptr) creationTimesSet.push_back(*created);
  return systemSetFileTime(file, created, accessed, written);
}

// Gives each test a folder holding level.phd with the text "old level", and the steps for
// replacing it. The I/O code is global and outlives a test, so it is cleared on both sides of each
// one.
class Win32FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ioResult = 0;
    level = folder.write("level.phd", "old level");
  }

  // GoogleTest calls this before it destroys the fixture, so the attributes are reset while
  // `folder` still exists.
  void TearDown() override {
    ioResult = 0;
    // The folder can only be removed once its files may be deleted.
    SetFileAttributesW(toUtf16(level).c_str(), FILE_ATTRIBUTE_NORMAL);
  }

  // Reads the code and clears it, so that the next check sees only what was stored after this one.
  static int takeIoCode() {
    const int code = ioResult;
    ioResult = 0;
    return code;
  }

  // Runs the writer's steps on the level; returns the first I/O code stored.
  int replaceLevel(const std::string& bytes) {
    const FileSystem::Handle file = files.openReplacement(level);
    // No temporary file exists when opening fails, so there is nothing to discard.
    if (file == FileSystem::kNoFile) return takeIoCode();
    writeBytes(files, file, bytes.data(), bytes.size());
    files.syncToDisk(file);
    // Closing gives up the system's handle only: `file` must still be known afterwards, because
    // commitReplacement and discardReplacement look up the two paths by it.
    files.close(file);
    // Writing, syncing and closing store a code only when they fail and never reset it, so one
    // check here covers all three. It must come before the commit, or an incomplete file could
    // replace the level.
    if (const int code = takeIoCode()) {
      files.discardReplacement(file);
      return code;
    }
    files.commitReplacement(file);
    const int code = takeIoCode();
    // A failed commit keeps the temporary's path on record, which is what lets the discard delete
    // the file.
    if (code != 0) files.discardReplacement(file);
    return code;
  }

  // One instance serves the whole run, so a handle that a test leaves open stays open during the
  // tests after it.
  FileSystem& files = systemFileSystem();
  testing::ScratchFolder folder;
  std::string level;
};

TEST_F(Win32FileSystem, ANewOutputIsRefusedForTheLevelUnderAnyNameAndForWhatIsNoFile) {
  ASSERT_TRUE(
      CreateHardLinkW(toUtf16(folder / "hard.svg").c_str(), toUtf16(level).c_str(), nullptr));
  folder.makeFolder("pictures");
  // The first three paths lead to one file, which openNewOutput recognises by volume and file
  // index, not by comparing names. The device names are refused because their full path lies in
  // the device space.
  const struct {
    std::string to;
    FileSystem::Refusal refusal;
  } cases[] = {
      {level, FileSystem::Refusal::kKeptApart},
      {folder / "pictures\\..\\level.phd", FileSystem::Refusal::kKeptApart},
      {folder / "hard.svg", FileSystem::Refusal::kKeptApart},
      {folder / "pictures", FileSystem::Refusal::kNotAFile},
      {"NUL", FileSystem::Refusal::kNotAFile},
      {folder / "con.svg", FileSystem::Refusal::kNotAFile},
  };
  for (const auto& c : cases) {
    const FileSystem::NewOutput output = files.openNewOutput(c.to, level);
    EXPECT_EQ(output.file, FileSystem::kNoFile) << c.to;
    EXPECT_EQ(output.refusal, c.refusal) << c.to;
    // A refusal is reported through `refusal` alone; a stored code would mean that a system call
    // failed.
    EXPECT_EQ(takeIoCode(), 0) << c.to;
  }
  // Each refusal returns before createTemporary is reached, so the folder holds just what the test
  // put there.
  EXPECT_EQ(folder.names(), (Names{"hard.svg", "level.phd", "pictures"}));
  EXPECT_EQ(folder.read("level.phd"), "old level");
}

TEST_F(Win32FileSystem, ANewOutputIsWrittenNewOrOverAnOrdinaryFileOnlyWhenCommitted) {
  folder.write("old.svg", "old picture");
  for (const std::string name : {"new.svg", "old.svg"}) {
    const FileSystem::NewOutput output = files.openNewOutput(folder / name, level);
    ASSERT_NE(output.file, FileSystem::kNoFile) << name;
    EXPECT_EQ(writeBytes(files, output.file, "picture", 7), 7u);
    files.syncToDisk(output.file);
    files.close(output.file);
    // In the first round the folder holds level.phd, old.svg and the temporary, which makes 3. In
    // the second, new.svg has been added, which makes 4.
    EXPECT_EQ(folder.names().size(), name == "new.svg" ? 3u : 4u);  // the temporary beside
    files.commitReplacement(output.file);
    EXPECT_EQ(takeIoCode(), 0);
    EXPECT_EQ(folder.read(name), "picture");
  }
  EXPECT_EQ(folder.names(), (Names{"level.phd", "new.svg", "old.svg"}));
}

TEST_F(Win32FileSystem, AReadOnlyLevelIsReadThenRefusedWithAccessDenied) {
  ASSERT_TRUE(SetFileAttributesW(toUtf16(level).c_str(), FILE_ATTRIBUTE_READONLY));
  // Wine run by root writes read-only files all the same; Windows never does.
  const HANDLE writer = CreateFileW(toUtf16(level).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (writer != INVALID_HANDLE_VALUE) {
    CloseHandle(writer);
    GTEST_SKIP() << "this system lets this user write a read-only file";
  }
  const FileSystem::Handle reader = files.openForReading(level);
  EXPECT_NE(reader, FileSystem::kNoFile);
  files.close(reader);
  EXPECT_EQ(takeIoCode(), 0);

  // The refusal comes from the probe in openReplacement, which asks for write access before any
  // temporary file is created.
  EXPECT_EQ(replaceLevel("new level"), kIoAccessDenied);
  EXPECT_EQ(folder.read("level.phd"), "old level");
  EXPECT_EQ(folder.names(), Names{"level.phd"});
}

// Another program holding the level decides, by what it shares, whether the
// level can be read and whether it can be replaced; a replacement that cannot
// go through leaves the level as it was and no temporary file.
TEST_F(Win32FileSystem, AnotherHandleOnTheLevelIsRespected) {
  constexpr DWORD kReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
  // Windows lets a file be opened again only if the holder shares the access asked for. Reading
  // needs FILE_SHARE_READ, while the probe in openReplacement asks to write and delete, so the
  // four holders that do not share deletion stop it with a sharing violation.
  const struct {
    const char* holder;
    DWORD access;
    DWORD share;
    int readCode;
    int replaceCode;
  } cases[] = {
      {"reads, shares nothing", GENERIC_READ, 0, ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION},
      {"reads, shares reading", GENERIC_READ, FILE_SHARE_READ, 0, ERROR_SHARING_VIOLATION},
      {"reads, shares reading and writing", GENERIC_READ, kReadWrite, 0, ERROR_SHARING_VIOLATION},
      {"writes, shares reading and writing", GENERIC_WRITE, kReadWrite, 0, ERROR_SHARING_VIOLATION},
      // It lets the level be deleted, but no file can be renamed over one
      // that is open.
      {"reads, shares everything", GENERIC_READ, kReadWrite | FILE_SHARE_DELETE, 0,
       kIoAccessDenied},
  };
  for (const auto& entry : cases) {
    const HANDLE holder = CreateFileW(toUtf16(level).c_str(), entry.access, entry.share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE) << entry.holder;

    const FileSystem::Handle reader = files.openForReading(level);
    EXPECT_EQ(takeIoCode(), entry.readCode) << entry.holder;
    // The reader does not share deletion, so leaving it open would make the probe fail by itself,
    // and the last case would give a sharing violation instead of access denied.
    if (reader != FileSystem::kNoFile) files.close(reader);
    // In the last case the probe succeeds and the temporary is written; only the rename fails, so
    // this also tests that replaceLevel discards the file after a failed commit.
    EXPECT_EQ(replaceLevel("new level"), entry.replaceCode) << entry.holder;

    // The holder has to go before the level is read back, since the first one shares nothing.
    CloseHandle(holder);
    EXPECT_EQ(folder.read("level.phd"), "old level") << entry.holder;
    EXPECT_EQ(folder.names(), Names{"level.phd"}) << entry.holder;
  }
}

TEST_F(Win32FileSystem, TheReplacementKeepsTheLevelsHiddenAndSystemAttributes) {
  const struct {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"plain", FILE_ATTRIBUTE_NORMAL},
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"hidden system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  // Only these two bits are compared because the replacement also gains the archive bit: a hidden
  // level comes back as hidden plus archive.
  constexpr DWORD kCompared = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  for (const auto& entry : cases) {
    // From the second round on, this sets the attributes of the file that the previous round put
    // in place.
    ASSERT_TRUE(SetFileAttributesW(toUtf16(level).c_str(), entry.attributes)) << entry.name;
    EXPECT_EQ(replaceLevel(std::string("new level ") + entry.name), 0) << entry.name;
    EXPECT_EQ(folder.read("level.phd"), std::string("new level ") + entry.name);
    const DWORD now = GetFileAttributesW(toUtf16(level).c_str());
    EXPECT_EQ(now & kCompared, entry.attributes & kCompared) << entry.name;
  }
}

// A picture or page written over an old file keeps what a replaced level
// keeps; a new one has none of it.
TEST_F(Win32FileSystem, AnOldPictureKeepsItsHiddenAndSystemAttributes) {
  const struct {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"plain", FILE_ATTRIBUTE_NORMAL},
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"hidden system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  constexpr DWORD kCompared = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const std::string picture = folder / "picture.svg";
  for (const bool old : {true, false}) {
    for (const auto& entry : cases) {
      const std::string what = std::string(entry.name) + (old ? " old picture" : " new picture");
      if (old) {
        folder.write("picture.svg", "old picture");
        ASSERT_TRUE(SetFileAttributesW(toUtf16(picture).c_str(), entry.attributes)) << what;
      }
      const FileSystem::NewOutput output = files.openNewOutput(picture, level);
      ASSERT_NE(output.file, FileSystem::kNoFile) << what;
      writeBytes(files, output.file, "new picture", 11);
      files.syncToDisk(output.file);
      files.close(output.file);
      files.commitReplacement(output.file);
      EXPECT_EQ(takeIoCode(), 0) << what;
      EXPECT_EQ(folder.read("picture.svg"), "new picture") << what;
      const DWORD now = GetFileAttributesW(toUtf16(picture).c_str());
      EXPECT_EQ(now & kCompared, old ? entry.attributes & kCompared : 0u) << what;
      SetFileAttributesW(toUtf16(picture).c_str(), FILE_ATTRIBUTE_NORMAL);
      ASSERT_TRUE(DeleteFileW(toUtf16(picture).c_str())) << what;
    }
  }
}

// openReplacement reads the creation time through its probe, createTemporary sets it on the
// temporary, and the rename carries it to the level's name.
TEST_F(Win32FileSystem, TheReplacementKeepsTheLevelsCreationTime) {
  const HANDLE file = CreateFileW(toUtf16(level).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME created{};
  created.dwHighDateTime = 0x01D00000;  // in 2014: no file made now has it
  const bool set = SetFileTime(file, &created, nullptr, nullptr) != 0;
  CloseHandle(file);
  WIN32_FILE_ATTRIBUTE_DATA before{};
  ASSERT_TRUE(GetFileAttributesExW(toUtf16(level).c_str(), GetFileExInfoStandard, &before));
  // The time is read back because a file system may refuse or round it, and then the comparison
  // below would say nothing about the replacement.
  if (!set || CompareFileTime(&before.ftCreationTime, &created) != 0)
    GTEST_SKIP() << "this file system keeps no creation time of its own";

  ASSERT_EQ(replaceLevel("new level"), 0);
  WIN32_FILE_ATTRIBUTE_DATA after{};
  ASSERT_TRUE(GetFileAttributesExW(toUtf16(level).c_str(), GetFileExInfoStandard, &after));
  EXPECT_EQ(CompareFileTime(&after.ftCreationTime, &created), 0);
}

// Small pieces are gathered in a staging buffer of 1 MB and written a run at
// a time: pieces that add up to more than it holds go out in several runs,
// none longer than the buffer, and the file gets every byte in order.
TEST_F(Win32FileSystem, SmallPiecesAreWrittenInRunsThatTheStagingBufferHolds) {
  constexpr std::size_t kStaging = 1u << 20;
  std::vector<std::string> parts;
  std::vector<FileSystem::Piece> pieces;
  std::string expected;
  for (int i = 0; i < 40; ++i) {  // 40 x 40,000 bytes: 1.5 buffers
    parts.push_back(std::string(40000 - i, static_cast<char>('a' + i % 26)));
    expected += parts.back();
  }
  for (const std::string& part : parts) pieces.push_back({part.data(), part.size()});
  const FileSystem::Handle file = files.openReplacement(level);
  ASSERT_NE(file, FileSystem::kNoFile);
  writeSizes.clear();
  std::size_t written = 0;
  {
    const KernelCallSpy spy("WriteFile", reinterpret_cast<void*>(&recordedWriteFile));
    ASSERT_TRUE(spy.installed());
    systemWriteFile = spy.original<decltype(&WriteFile)>();
    written = files.writePieces(file, pieces.data(), pieces.size());
  }
  EXPECT_EQ(written, expected.size());
  EXPECT_GE(writeSizes.size(), 2u);
  for (const DWORD size : writeSizes) EXPECT_LE(size, kStaging);
  files.syncToDisk(file);
  files.close(file);
  files.commitReplacement(file);
  EXPECT_EQ(takeIoCode(), 0);
  EXPECT_TRUE(folder.read("level.phd") == expected);
}

// Where the file system keeps no creation time (Wine's), the replacement is
// still asked to take the level's.
TEST_F(Win32FileSystem, TheReplacementIsGivenTheLevelsCreationTime) {
  WIN32_FILE_ATTRIBUTE_DATA before{};
  ASSERT_TRUE(GetFileAttributesExW(toUtf16(level).c_str(), GetFileExInfoStandard, &before));
  creationTimesSet.clear();
  {
    const KernelCallSpy spy("SetFileTime", reinterpret_cast<void*>(&recordedSetFileTime));
    ASSERT_TRUE(spy.installed());
    systemSetFileTime = spy.original<decltype(&SetFileTime)>();
    ASSERT_EQ(replaceLevel("new level"), 0);
  }
  ASSERT_EQ(creationTimesSet.size(), 1u);
  EXPECT_EQ(CompareFileTime(&creationTimesSet[0], &before.ftCreationTime), 0);
  EXPECT_EQ(folder.read("level.phd"), "new level");
}

}  // namespace
}  // namespace startset
