#include "setup/download/url_credentials.h"

#include "setup/text/text.h"

namespace qex {

UrlCredentials SplitUrlCredentials(std::string_view url) {
  UrlCredentials result{std::string(url), {}, {}, false};
  const std::string lower = AsciiLowerCase(url);
  size_t start = 0;
  if (lower.starts_with("http://")) {
    start = 7;
  } else if (lower.starts_with("https://")) {
    start = 8;
  } else {
    return result;
  }
  const std::string_view rest = url.substr(start);
  const size_t colon = rest.find(':');
  const size_t at = rest.find('@');
  const size_t slash = rest.find('/');
  if (colon == std::string_view::npos || at == std::string_view::npos ||
      slash == std::string_view::npos || colon > at || at > slash) {
    return result;
  }
  const std::string_view user_info = rest.substr(0, at);
  const size_t separator = user_info.find(':');
  result.user_name = std::string(user_info.substr(0, separator));
  if (separator != std::string_view::npos) {
    result.password = std::string(user_info.substr(separator + 1));
  }
  result.url = std::string(url.substr(0, start)) + std::string(rest.substr(at + 1));
  result.found = true;
  return result;
}

std::string MaskUrlCredentials(std::string_view url) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::string(url);
  const size_t start = scheme_end + 3;
  // A password may hold "/", "?" or "#": everything up to the last "@" is hidden, which at worst
  // hides a part of the path as well.
  const size_t at = url.rfind('@');
  if (at == std::string_view::npos || at < start) return std::string(url);
  return std::string(url.substr(0, start)) + "***" + std::string(url.substr(at));
}

}  // namespace qex
