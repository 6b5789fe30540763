#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A buffer of `size` bytes that the export fills; the caller passes its size separately.
struct ExportBuffer {
  uint32_t size = 0;
  bool operator==(const ExportBuffer&) const = default;
};

// A pointer to an integer that the export writes; it holds `initial` before the call.
struct ExportCell {
  int32_t initial = 0;
  bool operator==(const ExportCell&) const = default;
};

// One argument of an export: a number (truth values as 0 or 1), a zero-terminated ANSI text, a
// buffer or an integer cell.
using ExportArgument = std::variant<int32_t, std::string, ExportBuffer, ExportCell>;

// What an export call gave back.
struct ExportAnswer {
  int32_t result = 0;
  // Every buffer's bytes, whole (terminator or not), in the order of the arguments.
  std::vector<std::string> buffers{};
  // Every cell's value after the call, in the order of the arguments.
  std::vector<int32_t> cells{};
};

// Libraries that the setup program writes and calls export by export (the IIS 7 libraries).
class LibraryExports {
 public:
  virtual ~LibraryExports() = default;

  // Loads the library at `path`, finds the export `name`, calls it (standard calling convention:
  // every argument one machine word, the callee removes them) and frees the library. nullopt
  // when the library cannot be loaded or has no such export; `error` then says which.
  virtual std::optional<ExportAnswer> CallExport(const std::string& path, const std::string& name,
                                                 const std::vector<ExportArgument>& arguments,
                                                 std::string& error) = 0;
};

}  // namespace platform
