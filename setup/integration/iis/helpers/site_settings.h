#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ahadmin {

// The settings of a virtual folder as the setup program hands them over.
struct FolderSettings {
  std::string path;
  std::string physical_path;
  bool access_source = false;
  bool access_read = false;
  bool access_write = false;
  bool dir_browsing = false;
  bool logging = false;
  // 0 a plain virtual folder, else an application of its own.
  int32_t application = 0;
  // 0 none, 1 scripts, 2 scripts and executables.
  int32_t execute_permissions = 0;
  bool default_doc_enabled = false;
  // Comma text of document names.
  std::string default_doc;
  std::string doc_footer;
  bool anonymous = false;
  bool windows = false;
  bool basic = false;
  // Comma text of "extension=MIME type" items.
  std::string mime_maps;
  std::string app_pool;
};

// "ip:port:host" of a binding, "*" for an address not given.
std::string BindingInformation(const std::string& ip, const std::string& port,
                               const std::string& host);
// The time span of `seconds` as the configuration writes it: "hh:mm:ss", with "d." before it
// from a day on; a negative time as zero.
std::string TimeSpanText(int32_t seconds);
// The site's connection limit: "4294967295" (no limit) when unlimited, else the number (a
// negative number as no limit too: IIS 7 has no other reading of it).
std::string MaxConnectionsText(bool unlimited, int32_t max_connections);
// The number a site number text gives; nullopt when the text is not a number, as a site created
// under the first free number.
std::optional<int32_t> SiteNumberOf(const std::string& text);

// The URL path of a folder relative to the site's root: "/" for the root, else "/" + the path
// with "/" between its parts.
std::string FolderUrl(const std::string& path);
// The items of a comma text, each trimmed of blanks; empty items left out.
std::vector<std::string> CommaItems(const std::string& text);
// "extension=MIME type": the extension and the type (empty without "=").
std::pair<std::string, std::string> MimeMapOf(const std::string& item);
// The handlers' access policy of the folder: "Read, Write, Source, Script, Execute" as granted,
// "None" when nothing is.
std::string AccessPolicy(const FolderSettings& settings);
// A property name of the ex library, "<section path>/<attribute>": the section and the attribute;
// nullopt without a "/".
std::optional<std::pair<std::string, std::string>> SectionAndAttribute(const std::string& name);

// Whether two key texts of the configuration (site names, paths, ...) name the same entry: IIS
// compares them without regard to case.
bool SameKey(const std::string& a, const std::string& b);

// The site states of the configuration's runtime (0 starting, 1 started, 2 stopping, 3 stopped).
inline constexpr int32_t kSiteStarted = 1;
inline constexpr int32_t kSiteStopped = 3;
// The state in the metabase's numbers (1 starting, 2 started, 3 stopping, 4 stopped); nullopt
// for a state outside these (unknown).
std::optional<int32_t> MetabaseSiteState(int32_t state);

// What a site control command does on IIS 7, which cannot pause a site: start (0) and continue
// (3) start it, stop (1) and pause (2) stop it. The site's method and the state it leads to;
// nullopt for another command.
struct SiteCommand {
  const char* method;
  int32_t state;
};
std::optional<SiteCommand> SiteCommandOf(int32_t command);

// Writes `text` into the caller's buffer of `size` bytes, cut to fit, always terminated.
void CopyToBuffer(const std::string& text, char* buffer, int32_t size);

}  // namespace ahadmin
