// The process on Windows: its names, its image, and what standard output is.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/process.h"
#include "platform/win32/utf16.h"
#include "tests/scratch_folder.h"

namespace startset {
namespace {

// The name starts as a built-in default and is replaced only when prepareProcess runs, so the call
// has to come before the check. Of a module path such as C:\a\b.exe, just b.exe may remain.
TEST(Win32Process, TheExecutableNameIsTheFileNameAlone) {
  prepareProcess();
  EXPECT_STREQ(executableName(), STARTSET_TEST_EXECUTABLE_NAME);
}

TEST(Win32Process, TheImageBaseIsWhereThisProgramWasLoaded) {
  const auto* image = reinterpret_cast<const unsigned char*>(imageBase());
  // A null base would make the memory reads below crash, so the test stops here instead of going
  // on.
  ASSERT_NE(image, nullptr);
  // A loaded Windows image starts with its DOS header, whose first two bytes are the letters MZ.
  EXPECT_EQ(std::memcmp(image, "MZ", 2), 0);
  // This very test lies inside the image.
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  // e_lfanew is the offset of the NT headers from the start of the image, so it is added to the
  // byte pointer and not to the typed one.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  // The function imageBase is linked into this program, so its own address serves as a sample that
  // must fall between the image's start and its end.
  const auto code = reinterpret_cast<std::uintptr_t>(&imageBase);
  EXPECT_GT(code, imageBase());
  // The subtraction is unsigned: an address below the base would wrap to a huge number and fail
  // this check too.
  EXPECT_LT(code - imageBase(), nt->OptionalHeader.SizeOfImage);
}

TEST(Win32Process, TheCommandLineComesAsOneUtf8String) {
  const std::optional<std::string> line = rawCommandLine();
  // The lines below dereference the optional, which is undefined when it is empty, so the test
  // must stop here in that case.
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, toUtf8(GetCommandLineW()));
  EXPECT_NE(line->find(STARTSET_TEST_EXECUTABLE_NAME), std::string::npos) << *line;
}

// Points standard output at another handle for one test.
class StandardOutput : public ::testing::Test {
 protected:
  // writeStandardOutput sets ioResult only when a write fails and leaves it alone otherwise, so a
  // value from an earlier test would look like a failure in this one.
  void SetUp() override { ioResult = 0; }
  // Also runs after a failed ASSERT has left the test body early. The saved handle goes back
  // first, so that standard output does not name a handle that has just been closed.
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    for (const HANDLE handle : opened_) CloseHandle(handle);
    ioResult = 0;
  }

  // The fixture owns what this opens and closes it in TearDown; tests must not close it
  // themselves. Shared read access lets a test read a file back while its write handle is still
  // open.
  HANDLE open(const std::wstring& name, DWORD access, DWORD disposition) {
    const HANDLE handle = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open is returned but not recorded, so TearDown closes valid handles only and the
    // caller has to check the result.
    if (handle != INVALID_HANDLE_VALUE) opened_.push_back(handle);
    return handle;
  }

  static void pointAt(HANDLE handle) { SetStdHandle(STD_OUTPUT_HANDLE, handle); }

  testing::ScratchFolder folder;

 private:
  // Initialised when the fixture is constructed, before SetUp and the test body, and so before
  // pointAt can replace the handle.
  HANDLE saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
  std::vector<HANDLE> opened_;
};

TEST_F(StandardOutput, ItsKindFollowsWhatItIsConnectedTo) {
  const HANDLE file = open(toUtf16(folder / "out.txt"), GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // CreatePipe bypasses open, so TearDown does not know these two handles and the test closes them
  // itself.
  HANDLE pipeRead = nullptr, pipeWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
  // The NUL device is a character device, as a console is, but not a console.
  const HANDLE nul = open(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);

  const struct {
    const char* name;
    HANDLE handle;
    OutputKind kind;
  } cases[] = {
      {"a file", file, OutputKind::kOther},
      {"a pipe", pipeWrite, OutputKind::kOther},
      {"the NUL device", nul, OutputKind::kOther},
      {"no handle", nullptr, OutputKind::kUnknown},
      {"an invalid handle", INVALID_HANDLE_VALUE, OutputKind::kUnknown},
  };
  // standardOutputKind asks for the standard handle anew on each call, so redirecting it between
  // calls is enough. The entry's name tells which case failed.
  for (const auto& entry : cases) {
    pointAt(entry.handle);
    EXPECT_EQ(standardOutputKind(), entry.kind) << entry.name;
  }
  // The last case left standard output at the invalid handle, so the write end is no longer in use
  // when it is closed.
  CloseHandle(pipeRead);
  CloseHandle(pipeWrite);
}

TEST_F(StandardOutput, BytesGoOutUnchanged) {
  const HANDLE file = open(toUtf16(folder / "out.txt"), GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  pointAt(file);
  // Line ends, UTF-8, a zero and Ctrl+Z, none of which may be translated.
  const std::string bytes = std::string("File \xC3\xA9t\xC3\xA9 Not Found!.\r\nend\n\0\x1a", 28);
  // Larger than one part of the write loop: 100000 bytes go out as six parts of 16384, which make
  // 98304, and a last one of 1696. A slip in advancing the pointer or the size would show in the
  // file.
  const std::string large(100000, 'x');
  writeStandardOutput(bytes.data(), bytes.size());
  writeStandardOutput(large.data(), large.size());
  EXPECT_EQ(ioResult, 0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings. The order also
  // matters: the second write must follow on from where the first one ended.
  EXPECT_TRUE(folder.read("out.txt") == bytes + large);
}

TEST_F(StandardOutput, AWriteThatFailsStoresTheSystemsNumber) {
  // The file must exist beforehand, because it is opened with OPEN_EXISTING and through a handle
  // that cannot write.
  folder.write("in.txt", "abc");
  const HANDLE readOnly = open(toUtf16(folder / "in.txt"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
  pointAt(readOnly);
  // At least one byte is needed: with size 0 the loop would not run, WriteFile would not be called
  // and ioResult would stay 0.
  writeStandardOutput("x", 1);
  EXPECT_EQ(ioResult, kIoAccessDenied);
}

}  // namespace
}  // namespace startset
