/*
 * Converts text between UTF-8 and the interface's UTF-16, compares and writes GUIDs, and turns
 * failed results back into exceptions. CheckResult is the other end of SafeCall: it takes the text
 * that SafeCall left in the thread's error slot and throws it.
 */
#include "framework/api/com_support.h"

#include <cstdio>

#include "unicode/utf8.h"

namespace framework {

OleString Utf8ToOle(std::string_view text) {
  const std::u16string wide = unicode::Utf8ToUtf16(text);
  return OleString(wide.begin(), wide.end());
}

// OLECHAR is a UTF-16 unit on every target: the text is read where it lies.
static_assert(sizeof(OLECHAR) == sizeof(char16_t));

std::string OleToUtf8(OleStringView text) {
  return unicode::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

Bstr::Bstr(std::string_view utf8) : text_(AllocBstr(utf8)) {}

std::string Bstr::BstrToUtf8(BSTR text) {
  if (text == nullptr) return {};
  // The stored length is used, so zero characters inside the text survive.
  return OleToUtf8(OleStringView(text, SysStringLen(text)));
}

BSTR AllocBstr(std::string_view utf8) {
  const OleString text = Utf8ToOle(utf8);
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

bool SameGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}

std::string GuidToText(const GUID& guid) {
  // The text takes 38 characters and the closing zero.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

void CheckResult(HRESULT result) {
  // S_FALSE and other non-negative results count as success.
  if (result >= 0) return;
  // Taking the text also clears the slot, so a later failure cannot report it again.
  Bstr text = Bstr::Attach(VqTakeErrorText());
  if (text.get() != nullptr) {
    if (result == kVqPendingError) throw VqPendingError(text.ToUtf8());
    throw VqError(text.ToUtf8());
  }
  char fallback[40];
  // No text was set: E_FAIL gives HRESULT 0x80004005.
  std::snprintf(fallback, sizeof fallback, "HRESULT 0x%08X",
                static_cast<unsigned>(static_cast<uint32_t>(result)));
  throw VqError(fallback);
}

}  // namespace framework
