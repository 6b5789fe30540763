/*
 * Reads the machine type from an executable's headers and checks file names for forbidden
 * characters. Both 64-bit tests go through Machine, which checks sizes and signatures before it
 * reads a field.
 */
#include "setup/system/executable_files.h"

#include <cstdint>
#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

constexpr size_t kDosHeaderSize = 64;
constexpr size_t kPeHeaderOffsetField = 60;
constexpr size_t kPeHeaderSize = 248;
constexpr size_t kMachineField = 4;
constexpr uint16_t kMachineI386 = 0x014C;

// Joins `size` bytes, at most 4, lowest first: 4C 01 gives 0x014C. The cast to unsigned char keeps
// bytes from 0x80 up from being sign-extended over the others.
uint32_t Little(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// The machine field of the PE header; nullopt when the bytes are no executable.
std::optional<uint32_t> Machine(std::string_view bytes) {
  if (bytes.size() < kDosHeaderSize || bytes.substr(0, 2) != "MZ") return std::nullopt;
  const uint32_t offset = Little(bytes, kPeHeaderOffsetField, 4);
  // The offset is compared with the size first, so that the subtraction cannot wrap below zero.
  if (offset == 0 || offset > bytes.size() || bytes.size() - offset < kPeHeaderSize) {
    return std::nullopt;
  }
  if (bytes.substr(offset, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  return Little(bytes, offset + kMachineField, 2);
}

}  // namespace

bool Is64BitExecutableImage(std::string_view bytes) {
  const std::optional<uint32_t> machine = Machine(bytes);
  return machine && *machine != kMachineI386;
}

bool Is64BitExecutable(platform::FileSystem& file_system, DebugLog& log, const std::string& file) {
  const std::optional<std::string> bytes = file_system.ReadFile(file);
  const std::optional<uint32_t> machine = bytes ? Machine(*bytes) : std::nullopt;
  // An unreadable file and one without valid headers end here alike.
  if (!machine) {
    log.Write("Invalid executable: " + file);
    return false;
  }
  return *machine != kMachineI386;
}

bool IsLegalFileName(std::string_view name) {
  // Only the part after the folder is searched, so the colon and backslashes of
  // C:\folder\setup.exe do no harm.
  return ExtractFileName(name).find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

}  // namespace qex
