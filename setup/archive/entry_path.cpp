#include "setup/archive/entry_path.h"

#include <array>

namespace qex::archive {

namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool IsForbiddenCharacter(char16_t c) {
  return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
         c == u'*';
}

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

bool IsDeviceDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3';
}

// Windows opens a device for these names, with any extension and trailing blanks.
bool IsDeviceName(std::u16string_view component) {
  std::u16string base(component.substr(0, component.find(u'.')));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (char16_t& c : base) c = AsciiUpper(c);
  static constexpr std::array<std::u16string_view, 6> kNames = {u"CON", u"PRN",    u"AUX",
                                                                u"NUL", u"CONIN$", u"CONOUT$"};
  for (std::u16string_view device : kNames) {
    if (base == device) return true;
  }
  return base.size() == 4 && (base.starts_with(u"COM") || base.starts_with(u"LPT")) &&
         IsDeviceDigit(base[3]);
}

bool IsSafeComponent(std::u16string_view component) {
  if (component.empty() || component.back() == u'.' || component.back() == u' ') return false;
  for (char16_t c : component) {
    if (IsForbiddenCharacter(c)) return false;
  }
  return !IsDeviceName(component);
}

}  // namespace

std::optional<std::vector<std::u16string>> SafeEntryPath(std::u16string_view name) {
  std::vector<std::u16string> components;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::u16string_view component = name.substr(start, end - start);
    if (!IsSafeComponent(component)) return std::nullopt;
    components.emplace_back(component);
    start = end + 1;
  }
  return components;
}

std::u16string DisplayName(std::u16string_view name) {
  std::u16string display(name);
  for (char16_t& c : display) {
    if (c == u'/') c = u'\\';
  }
  return display;
}

}  // namespace qex::archive
