#pragma once

#include <string>

#include "setup/download/download_session.h"

namespace qex {

// The proxy the HTTP client goes through; an empty host uses the system's configuration.
struct ProxySettings {
  std::string host;
  std::string port;
  std::string user;
  std::string password;
};

// Downloads `url` through the HTTP client into the partial file beside `target`, then gives it
// the target's name when the server's whole file arrived. With `resume`, a partial file of more
// than 2,048 bytes left by an earlier attempt is continued 2,048 bytes before its end (the tail
// of a broken transfer is not trusted), provided the server still has the file the attempt
// began: the validator it gave then must match, and the ranged request carries it in If-Range.
bool HttpDownload(DownloadSession& session, const std::string& url, const std::string& target,
                  const ProxySettings& proxy, bool resume);

}  // namespace qex
