#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/integration/iis/iis_admin.h"
#include "setup/text/exceptions.h"

namespace qex {

// The two IIS 7 libraries: the setup program carries them as its data resources "DLL" and
// "DLLEX", writes them into the support folder at the first operation on IIS 7 or later and
// calls them export by export (platform/library_exports.h), each call loading and freeing the
// library. Texts go as zero-terminated ANSI texts, truth values as 0 or 1; texts come back
// through a buffer of kIisHelperBufferSize bytes.

inline constexpr char kIisHelperFile[] = "ahadmin_wrapper.dll";
inline constexpr char kIisHelperExFile[] = "ahadmin_wrapper_ex.dll";
inline constexpr char kIisHelperResource[] = "DLL";
inline constexpr char kIisHelperExResource[] = "DLLEX";
inline constexpr uint32_t kIisHelperBufferSize = 102400;

// Writing an IIS 7 library failed: the one failure of the IIS operations that is raised.
class IisHelpersNotWritten : public Exception {
 public:
  using Exception::Exception;
};

// Writes both libraries into `folder` (ending in a backslash), each created anew, and records
// that they were written. False (a debug-log line, nothing written) when the program does not
// carry them; raises IisHelpersNotWritten when a file cannot be written.
bool ExtractIISHelpers(RunContext& ctx, const std::string& folder);
// Deletes both libraries when this run wrote them; the program does so when it ends.
void DeleteIISHelpers(RunContext& ctx);

// Runs DeleteIISHelpers when it goes: the program entry holds one for the whole process.
class IisHelpersAtExit {
 public:
  explicit IisHelpersAtExit(RunContext& ctx) : ctx_(ctx) {}
  IisHelpersAtExit(const IisHelpersAtExit&) = delete;
  IisHelpersAtExit& operator=(const IisHelpersAtExit&) = delete;
  ~IisHelpersAtExit() { DeleteIISHelpers(ctx_); }

 private:
  RunContext& ctx_;
};

// The text an export left in its buffer: the bytes up to the first terminator, never past the
// buffer. A buffer filled without one gives the text cut at the buffer's end and a debug-log
// line naming the export.
std::string IisHelperBufferText(DebugLog& log, std::string_view export_name,
                                const std::string& buffer);

// The export calls, each with the result of the IIS operation of the same meaning. A library
// or export that cannot be had gives the operation's failure value (false, empty, "!ERROR!", 0
// or -1) and a debug-log line; so does an export's own failure answer.
bool IisHelperCreateSite(RunContext& ctx, const IisSiteSettings& settings);
std::string IisHelperGetSiteList(RunContext& ctx);
// Through "GetIISPropertyEx" of the ex library with `use_ex`; `value` is what the export wrote.
bool IisHelperGetProperty(RunContext& ctx, int32_t site, const std::string& path,
                          const std::string& name, std::string& value, bool use_ex);
bool IisHelperSetProperty(RunContext& ctx, int32_t site, const std::string& path,
                          const std::string& name, const std::string& value, bool use_ex);
bool IisHelperCreateFolder(RunContext& ctx, const IisFolderSettings& settings);
bool IisHelperDeleteFolder(RunContext& ctx, int32_t site, const std::string& path);
std::string IisHelperGetAnonymousUser(RunContext& ctx);
int32_t IisHelperGetSiteIndex(RunContext& ctx, const std::string& server_comment);
bool IisHelperDeleteSite(RunContext& ctx, int32_t site);
bool IisHelperControlSite(RunContext& ctx, int32_t site, int32_t command);
int32_t IisHelperGetFreeSiteId(RunContext& ctx);
int32_t IisHelperGetSiteState(RunContext& ctx, int32_t site);

}  // namespace qex
