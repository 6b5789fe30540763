#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "setup/context/run_context.h"
#include "setup/text/exceptions.h"

namespace qex {

// Administration of IIS web sites and virtual folders through the metabase objects
// (platform/iis_admin.h) on the machine `ctx.Iis.IisHost`. Every operation catches the failures
// of the objects, writes them to the debug log and gives its failure value. On IIS 7 and later
// (UseIISHelper) each hands its arguments to an export of the IIS 7 libraries instead
// (iis_helpers.h); a failure to write those libraries is the one failure raised.
//
// Site numbers are the metabase's numeric site names; folder paths are relative to the site's
// root ("" is the root itself).

// The settings of a new site, in the order the IIS 7 library takes them.
struct IisSiteSettings {
  std::string ServerComment{};
  // A text that is not a number creates the site under the first free number.
  std::string SiteNumber{};
  std::string IpAddress{};
  std::string HostHeader{};
  // Empty: no binding of that kind.
  std::string Port{};
  std::string SslPort{};
  int32_t ConnectionTimeout = 0;
  bool AllowKeepAlive = false;
  bool EnableLogging = false;
  bool EnableAsp = false;
  bool EnableExe = false;
  bool UnlimitedConnections = false;
  // Only the IIS 7 library reads it.
  bool ExtraSwitch = false;
  int32_t MaxConnections = 0;
  int32_t ServerSize = 0;
};

// The settings of a new virtual folder, in the order the IIS 7 library takes them.
struct IisFolderSettings {
  std::string Path{};
  int32_t Site = 0;
  std::string PhysicalPath{};
  bool AccessSource = false;
  bool AccessRead = false;
  bool AccessWrite = false;
  bool EnableDirBrowsing = false;
  bool EnableLogging = false;
  bool ContentIndexed = false;
  // 0 none, 1 in-process, 2 pooled, 3 out-of-process.
  int32_t Application = 0;
  // 0 none, 1 scripts, 2 scripts and executables.
  int32_t ExecutePermissions = 0;
  bool EnableDefaultDoc = false;
  std::string DefaultDoc{};
  // Empty: no document footer.
  std::string DocFooter{};
  bool AuthAnonymous = false;
  bool AuthNTLM = false;
  bool AuthBasic = false;
  // Comma text of "extension=MIME type" items.
  std::string MimeMaps{};
  // Empty: the default pool; a pool that does not exist is created.
  std::string AppPool{};
};

// Site commands of IISControlSite.
inline constexpr int32_t kIisStart = 0;
inline constexpr int32_t kIisStop = 1;
inline constexpr int32_t kIisPause = 2;
inline constexpr int32_t kIisContinue = 3;

// Where the failure values of the operations stand in for an answer.
inline constexpr char kIisErrorValue[] = "!ERROR!";

// MajorVersion x 10 + MinorVersion of HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\INetStp"; nullopt
// when the key is missing, or (with `values_required`) when either value is (else it counts 0).
std::optional<int64_t> InstalledIisVersion(platform::Registry& registry, uint32_t view_flag,
                                           bool values_required);

// True on IIS 7.0 and later (above 6.9) once the IIS 7 libraries are written: the first true
// answer of the run writes them into the folder named by SUPPORTDIR (ExtractIISHelpers). False
// when the key or a version value is missing or the program does not carry the libraries;
// raises IisHelpersNotWritten when they cannot be written.
bool UseIISHelper(RunContext& ctx);

bool IISCreateSite(RunContext& ctx, const IisSiteSettings& settings);
// The ServerComment of every site joined by "$NEWLINE$"; empty when none or on failure.
std::string IISGetSiteList(RunContext& ctx);
// The property `name` of the site itself (`of_site`) or of its folder `path`; false with
// `value` "!ERROR!" on failure. `use_ex` only matters to the IIS 7 library.
bool IISGetProperty(RunContext& ctx, int32_t site, bool of_site, const std::string& path,
                    const std::string& name, std::string& value, bool use_ex);
bool IISSetProperty(RunContext& ctx, int32_t site, bool of_site, const std::string& path,
                    const std::string& name, const std::string& value, bool use_ex);
bool IISCreateVirtualFolder(RunContext& ctx, const IisFolderSettings& settings);
bool IISDeleteVirtualFolder(RunContext& ctx, int32_t site, const std::string& path);
// The site's Status; -1 when the site cannot be reached.
int32_t IISGetSiteState(RunContext& ctx, int32_t site);
// One of kIisStart ... kIisContinue; pause and continue start the site first.
bool IISControlSite(RunContext& ctx, int32_t site, int32_t command);
bool IISDeleteSite(RunContext& ctx, int32_t site);
// The number of the first site whose ServerComment is `server_comment`; 0 when none or on
// failure.
int32_t IISGetSiteIndex(RunContext& ctx, const std::string& server_comment);
// The anonymous account that a new site gets (read from a temporary site, which is deleted
// again whatever happens once it was created); empty on failure.
std::string IISGetAnonymousUser(RunContext& ctx);
// The first site number without a site; -1 on failure.
int32_t IISGetFreeSiteId(RunContext& ctx);

}  // namespace qex
