/*
 * Translates between the setup program's values and the texts and numbers of the IIS 7
 * configuration, without calling IIS. The functions work on their arguments alone and can be used
 * in any order. Input that has no meaning is answered with nullopt or a fixed fallback text, not
 * with an exception, so callers have to check the optional results.
 */
#include "setup/integration/iis/helpers/site_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace ahadmin {
namespace {

// The largest unsigned 32-bit number, held as text because it does not fit the int32_t in which
// limits are passed.
constexpr char kUnlimited[] = "4294967295";

// Changes ASCII letters only, so comparisons do not depend on the locale and other bytes must
// match exactly.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string BindingInformation(const std::string& ip, const std::string& port,
                               const std::string& host) {
  return (ip.empty() ? "*" : ip) + ":" + port + ":" + host;
}

std::string TimeSpanText(int32_t seconds) {
  const int32_t time = std::max(seconds, 0);
  // Formatted by hand: the C runtime's formatter would add a sixth to the library's size.
  const auto two_digits = [](int32_t number) {
    return std::string{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  };
  // Hours wrap at 24 because whole days are written in front: 86461 seconds gives "00:01:01" here
  // and one day, together "1.00:01:01".
  const std::string text =
      two_digits(time / 3600 % 24) + ":" + two_digits(time / 60 % 60) + ":" + two_digits(time % 60);
  const int32_t days = time / 86400;
  return days > 0 ? std::to_string(days) + "." + text : text;
}

std::string MaxConnectionsText(bool unlimited, int32_t max_connections) {
  if (unlimited || max_connections < 0) return kUnlimited;
  return std::to_string(max_connections);
}

std::optional<int32_t> SiteNumberOf(const std::string& text) {
  // strtol reads an empty text as 0 and stops at its end, which would pass the checks below.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtol reports overflow through errno but does not reset it on success, so an old ERANGE has
  // to be cleared.
  errno = 0;
  const long number = std::strtol(text.c_str(), &end, 10);
  // The text must be used up: "7a" stops at the "a". The limits matter where long is wider than 32
  // bits; where it is not, ERANGE catches "99999999999".
  if (end == nullptr || *end != '\0' || errno == ERANGE ||
      number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

std::string FolderUrl(const std::string& path) {
  std::string url;
  for (const char c : path) url += c == '\\' ? '/' : c;
  const size_t first = url.find_first_not_of('/');
  if (first == std::string::npos) return "/";
  const size_t last = url.find_last_not_of('/');
  // Only the outer slashes go: "\shop\store\" is "/shop/store/" by now, with first 1 and last 10,
  // and gives "/shop/store".
  return "/" + url.substr(first, last - first + 1);
}

std::vector<std::string> CommaItems(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  // A start equal to the size is still valid for find and substr; it is the empty item after a
  // final comma. The next start is then past the size and ends the loop.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const size_t first = item.find_first_not_of(' ');
    const size_t last = item.find_last_not_of(' ');
    if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
    start = comma + 1;
  }
  return items;
}

std::pair<std::string, std::string> MimeMapOf(const std::string& item) {
  const size_t equals = item.find('=');
  if (equals == std::string::npos) return {item, ""};
  return {item.substr(0, equals), item.substr(equals + 1)};
}

std::string AccessPolicy(const FolderSettings& settings) {
  std::string policy;
  const auto add = [&](bool on, const char* flag) {
    if (!on) return;
    if (!policy.empty()) policy += ", ";
    policy += flag;
  };
  add(settings.access_read, "Read");
  add(settings.access_write, "Write");
  add(settings.access_source, "Source");
  // The levels build on each other: 1 grants Script, 2 grants Script and Execute.
  add(settings.execute_permissions > 0, "Script");
  add(settings.execute_permissions > 1, "Execute");
  return policy.empty() ? "None" : policy;
}

std::optional<std::pair<std::string, std::string>> SectionAndAttribute(const std::string& name) {
  // The last slash divides the name, as section paths contain slashes themselves.
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return std::make_pair(name.substr(0, slash), name.substr(slash + 1));
}

bool SameKey(const std::string& a, const std::string& b) {
  // With both ends given, texts of different length compare as unequal and neither is read past
  // its end.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::optional<int32_t> MetabaseSiteState(int32_t state) {
  if (state < 0 || state > kSiteStopped) return std::nullopt;
  return state + 1;
}

std::optional<SiteCommand> SiteCommandOf(int32_t command) {
  switch (command) {
    case 0:
    case 3:
      return SiteCommand{"Start", kSiteStarted};
    case 1:
    case 2:
      return SiteCommand{"Stop", kSiteStopped};
    default:
      return std::nullopt;
  }
}

void CopyToBuffer(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  // One byte is kept for the terminator: a size of 4 takes "abc" from "abcdef", and a size of 1
  // takes nothing.
  const size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
  text.copy(buffer, length);
  buffer[length] = '\0';
}

}  // namespace ahadmin
