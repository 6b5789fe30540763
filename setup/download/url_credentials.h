#pragma once

#include <string>
#include <string_view>

namespace qex {

// A URL with the user information taken out of it.
struct UrlCredentials {
  std::string url;
  std::string user_name;
  std::string password;
  // The URL held user information ("user:password@" or "user@").
  bool found = false;
};

// Takes "user:password@" out of an http:// or https:// URL (scheme in any case) when the part
// after "://" holds ":", "@" and "/" with the first ":" before the first "@" and that "@" before
// the first "/". Any other URL comes back as it is.
UrlCredentials SplitUrlCredentials(std::string_view url);

// The URL as the debug log may show it: whatever lies between "://" and the last "@" (user
// information, in any scheme) becomes "***".
std::string MaskUrlCredentials(std::string_view url);

}  // namespace qex
