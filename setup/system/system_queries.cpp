/*
 * Turns the platform's raw answers into plain values for the caller. Where the platform cannot
 * tell, the result falls back to no composition, no server or "X86".
 */
#include "setup/system/system_queries.h"

namespace qex {
namespace {

constexpr int kVerNtWorkstation = 1;

}  // namespace

bool IsCompositionEnabled(platform::SystemInfo& system_info) {
  // Tested first, so that the composition state is asked for only from Windows Vista on.
  if (!system_info.IsWindowsNT() || system_info.Version().major < 6) {
    return false;
  }
  return system_info.DwmCompositionEnabled().value_or(false);
}

std::string GetSystemWow64Folder(platform::SystemInfo& system_info) {
  return system_info.SystemWow64Folder();
}

bool IsServerOS(platform::SystemInfo& system_info) {
  auto product_type = system_info.ProductType();
  // Any product type that was read, other than 1, counts as a server.
  return product_type && *product_type != kVerNtWorkstation;
}

std::string GetProcessorArchitecture(platform::SystemInfo& system_info) {
  auto architecture = system_info.NativeProcessorArchitecture();
  if (!architecture) return "X86";
  switch (*architecture) {
    case 0:
      return "X86";
    case 6:
      return "IA64";
    case 9:
      return "AMD64";
    default:
      return "UNKNOWN";
  }
}

int GetScreenDpi(platform::SystemInfo& system_info) { return system_info.ScreenDpi(); }

}  // namespace qex
