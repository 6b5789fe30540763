/*
 * Converts SID texts to binary SIDs and back through two advapi32 functions reached by one shared
 * library member, and leaves callers no system buffer to free by hand.
 */
#include "platform/win32/sid_text.h"

#include "platform/win32/bound_function.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

using ConvertStringSidToSidWFunction = BOOL(WINAPI*)(LPCWSTR, PSID*);
using ConvertSidToStringSidWFunction = BOOL(WINAPI*)(PSID, LPWSTR*);

}  // namespace

LocalSid SidTexts::ToSid(const std::string& text, bool must_bind) {
  auto convert = must_bind
                     ? BoundFunction<ConvertStringSidToSidWFunction>(advapi32_, "advapi32.dll",
                                                                     "ConvertStringSidToSidW")
                     : advapi32_.Get<ConvertStringSidToSidWFunction>("ConvertStringSidToSidW");
  if (convert == nullptr) return nullptr;
  PSID sid = nullptr;
  // The temporary from ToWide lives until the end of this expression, so its pointer stays valid
  // for the whole call.
  if (!convert(ToWide(text).c_str(), &sid)) return nullptr;
  return LocalSid(sid);
}

std::optional<std::string> SidTexts::ToText(PSID sid) {
  auto convert = BoundFunction<ConvertSidToStringSidWFunction>(advapi32_, "advapi32.dll",
                                                               "ConvertSidToStringSidW");
  LPWSTR text = nullptr;
  if (!convert(sid, &text)) return std::nullopt;
  // The text is copied first, because LocalFree releases the system's buffer before the return.
  std::string result = ToAnsi(text);
  LocalFree(text);
  return result;
}

}  // namespace platform
