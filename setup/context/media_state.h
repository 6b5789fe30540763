#pragma once

#include <string>
#include <vector>

namespace qex {

// The web media block that the following install statements take their media from ("Web Media
// Block"): its archive in the installer cache, its plain value (the archive's password) and its
// download addresses, one per entry.
struct WebMediaBlock {
  std::string ArchivePath;
  std::string Value;
  std::vector<std::string> Sources;
};

// What the media acquisition keeps for the whole run.
struct MediaState {
  WebMediaBlock Block;
  // The proxy the downloads go through; the retry question may change them.
  std::string ProxyServer;
  std::string ProxyPort;
  std::string ProxyUser;
  std::string ProxyPassword;
  // The next download resumes what an earlier attempt left.
  bool Resume = true;
  // Upper-cased paths of local archive copies that failed to extract: not used again this run.
  std::vector<std::string> FailedLocalCopies;
  // The installer cache folder the media were last placed in (cache mode 2); empty before.
  std::string PreviousCacheFolder;
};

}  // namespace qex
