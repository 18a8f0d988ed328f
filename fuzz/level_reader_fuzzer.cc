// libFuzzer target on the level reader and writer: any bytes, read as a level
// of either layout, must be refused cleanly or accepted and written back
// unchanged. The records it reads into are kept from one input to the next.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/level_bytes_check.h"
#include "level/layout.h"

// A length field may ask for a block of up to 2 GB, which a small input can
// never fill; the reader refuses it at the file's end before asking for it.
// Should that fail, the cap turns the allocation into EOutOfMemory instead of
// mapping and poisoning gigabytes on every such input.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace startset;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const Layout layout : {Layout::kStandard, Layout::kTub}) {
    const testing::LevelBytesVerdict verdict = testing::checkLevelBytes(bytes, layout);
    if (verdict.violation.empty()) continue;
    std::fprintf(stderr, "level_reader_fuzzer: %s layout, %s: %s\n",
                 layout == Layout::kTub ? "TUB" : "standard", testing::outcomeName(verdict.outcome),
                 verdict.violation.c_str());
    std::abort();
  }
  return 0;
}
