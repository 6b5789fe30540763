// Reads any bytes as the four change-log files; entries that read write back and read again the
// same, and their data splits without end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/native_log_files.h"
#include "setup/native/native_undo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first three bytes give the lengths of the first three files (a missing file for 255);
  // the rest is the fourth.
  if (size < 3) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::array<std::optional<std::string>, 4> contents;
  for (size_t i = 0; i < 3; ++i) {
    if (data[i] == 255) continue;
    const size_t length = std::min<size_t>(data[i], rest.size());
    contents[i] = std::string(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  contents[3] = std::string(rest);
  std::vector<std::string> warnings;
  const qex::NativeLogRead read = qex::ParseNativeLogs(contents, warnings);
  if (!read.ok) return 0;
  for (const qex::NativeLogEntry& entry : read.entries)
    qex::SplitNativeLogData(entry.Element, entry.Data);

  platform::FakePlatform fake;
  qex::RunContext ctx(fake.Seams());
  const std::string base = "C:\\logs\\product";
  if (!qex::WriteNativeLogFiles(ctx, base, read.entries)) std::abort();
  const qex::NativeLogRead again = qex::ReadNativeLogs(ctx, base);
  if (!again.ok || again.skipped || again.entries != read.entries) std::abort();
  return 0;
}
