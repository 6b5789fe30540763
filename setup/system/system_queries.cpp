#include "setup/system/system_queries.h"

namespace qex {
namespace {

constexpr int kVerNtWorkstation = 1;

}  // namespace

bool IsCompositionEnabled(RunContext& ctx) {
  if (!ctx.seams.system_info->IsWindowsNT() || ctx.seams.system_info->Version().major < 6) {
    return false;
  }
  return ctx.seams.system_info->DwmCompositionEnabled().value_or(false);
}

std::string GetSystemWow64Folder(RunContext& ctx) {
  return ctx.seams.system_info->SystemWow64Folder();
}

bool IsServerOS(RunContext& ctx) {
  auto product_type = ctx.seams.system_info->ProductType();
  return product_type && *product_type != kVerNtWorkstation;
}

std::string GetProcessorArchitecture(RunContext& ctx) {
  auto architecture = ctx.seams.system_info->NativeProcessorArchitecture();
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

int GetScreenDpi(RunContext& ctx) { return ctx.seams.system_info->ScreenDpi(); }

}  // namespace qex
