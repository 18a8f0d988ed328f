// libFuzzer target: any bytes, read as a level of either layout, must be
// refused cleanly or accepted and written back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/level_bytes_check.h"

// A length field may ask for a block of up to 2 GB, which a small input can
// never fill. Under a cap the allocation fails and the reader ends with
// EOutOfMemory instead of mapping, poisoning and freeing gigabytes on every
// such input; inputs the reader accepts are far below the cap.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace startset;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const Layout layout : {Layout::kStandard, Layout::kTub}) {
    const testing::LevelBytesVerdict verdict = testing::checkLevelBytes(bytes, layout);
    if (!verdict.violation.empty()) {
      std::fprintf(stderr, "level_reader_fuzzer: %s layout, %s: %s\n",
                   layout == Layout::kTub ? "TUB" : "standard", testing::outcomeName(verdict.outcome),
                   verdict.violation.c_str());
      std::abort();
    }
  }
  return 0;
}
