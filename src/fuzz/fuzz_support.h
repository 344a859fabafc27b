// What the fuzz targets share: a check that stops the run on a broken property so that libFuzzer
// keeps the input, and files held in memory that only may be read.
#ifndef ZOTA_FUZZ_FUZZ_SUPPORT_H_
#define ZOTA_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "testing/memory_file_system.h"

namespace zota {

// A broken property: the input is reported as a crash.
[[noreturn]] inline void FuzzFail(const char* what, std::string_view detail = "") {
  std::fprintf(stderr, "property broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

#define ZOTA_FUZZ_CHECK(condition, detail)                    \
  do {                                                        \
    if (!(condition)) ::zota::FuzzFail(#condition, (detail)); \
  } while (0)

// A file layer in memory on which any change is a broken property: for the targets that only
// read.
inline void RefuseChanges(MemoryFileSystem& files) {
  files.before_change = [](std::string_view call, const std::string& name) {
    FuzzFail("change attempted", std::string(call) + " " + name);
  };
}

}  // namespace zota

#endif  // ZOTA_FUZZ_FUZZ_SUPPORT_H_
