/*
 * Turns byte counts into the text the wizard shows. The component and space functions take a
 * signed count from the component table or the target drive and hand it to one formatter, which
 * picks the unit, divides and groups the digits. Because counts stay signed throughout, a shortage
 * of space comes out as a negative number.
 */
#include "setup/components/component_sizes.h"

#include "setup/components/component_table.h"
#include "setup/system/file_utilities.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int64_t kKilo = 1024;
constexpr int64_t kMega = 1024 * 1024;
constexpr int64_t kGiga = 1024 * 1024 * 1024;

std::string GroupedDigits(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma precedes a digit when a multiple of three digits is left: "1464" gets it at i = 1,
    // giving "1,464".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

int64_t FreeBytesOfTarget(RunContext& ctx) {
  const std::string target = GetVariable(ctx.VariableStore, "TARGETDIR");
  if (target.empty()) return -1;
  const uint64_t free_bytes = GetDriveFreeSpace(*ctx.seams.file_system, target);
  // A larger unsigned count would turn negative in the cast.
  return free_bytes > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                       : static_cast<int64_t>(free_bytes);
}

}  // namespace

std::string FormatSize(const MessageTable& messages, int64_t bytes) {
  int64_t count = bytes;
  Msg unit = Msg::kBytes;
  if (bytes >= kGiga) {
    // The division drops the fraction: 5,000,000,000 bytes give 4,768.
    count = bytes / kMega;
    unit = Msg::kMB;
  } else if (bytes >= kMega) {
    count = bytes / kKilo;
    unit = Msg::kKB;
  }
  // The magnitude of the smallest 64-bit count does not fit a signed value.
  const uint64_t magnitude =
      count < 0 ? static_cast<uint64_t>(-(count + 1)) + 1 : static_cast<uint64_t>(count);
  return (count < 0 ? "-" : "") + GroupedDigits(magnitude) + " " + messages.Text(unit);
}

std::string FormatComponentSize(RunContext& ctx, std::string_view name) {
  return FormatSize(ctx.Messages, ComponentSize(ctx, name));
}

std::string FormatSpaceRequired(RunContext& ctx) {
  return FormatSize(ctx.Messages, TotalSelectedSize(ctx));
}

std::string FormatSpaceAvailable(RunContext& ctx) {
  return FormatSize(ctx.Messages, FreeBytesOfTarget(ctx));
}

std::string FormatSpaceRemaining(RunContext& ctx) {
  // An empty TARGETDIR enters as -1, so 3,145,728 required bytes leave -3,145,729.
  return FormatSize(ctx.Messages, FreeBytesOfTarget(ctx) - TotalSelectedSize(ctx));
}

}  // namespace qex
