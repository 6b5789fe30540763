/*
 * Carries out the IIS operations by calling exports of two libraries that the setup program holds
 * as resources. ExtractIISHelpers must come first: it unpacks and writes both files and records
 * their folder in `ctx.Iis.HelperFolder`, from which CallHelper builds the library path. Each
 * IisHelper operation lays out its arguments, makes the call and reads the answer as a truth
 * value, a text or an integer cell. A call that cannot be made turns into a failure value instead
 * of an exception. DeleteIISHelpers ends this by removing the files and clearing the folder.
 */
#include "setup/integration/iis/iis_helpers.h"

#include <zlib.h>

#include <optional>
#include <vector>

#include "platform/library_exports.h"
#include "platform/program_resources.h"

namespace qex {
namespace {

using platform::ExportAnswer;
using platform::ExportArgument;
using platform::ExportBuffer;
using platform::ExportCell;

struct HelperFile {
  const char* resource;
  const char* file_name;
};

// Writing and deleting both walk this table, so a library listed here is also removed again.
// CallHelper does not use it and names the two files itself.
constexpr HelperFile kIisHelperFiles[] = {{kIisHelperResource, kIisHelperFile},
                                          {kIisHelperExResource, kIisHelperExFile}};

// Flags travel to the exports as 32-bit 0 or 1, like the other numbers.
int32_t Truth(bool value) { return value ? 1 : 0; }

// The program carries its libraries compressed in zlib form; a resource that does not begin
// with a zlib header (the packer's stand-ins are plain libraries) is the library as it stands.
bool IsZlibStream(const std::string& data) {
  if (data.size() < 2) return false;
  const auto first = static_cast<unsigned char>(data[0]);
  const auto second = static_cast<unsigned char>(data[1]);
  // The low four bits of a zlib header name the method, 8 for deflate, and both bytes read as one
  // number are a multiple of 31. 78 9C passes: 120 x 256 + 156 = 30876 = 31 x 996. A plain library
  // begins with "MZ", whose first byte 4D ends in 13, and fails.
  return (first & 0x0F) == Z_DEFLATED && (first * 256 + second) % 31 == 0;
}

// The inflated library; nullopt when the stream is damaged or cut short.
std::optional<std::string> Inflated(const std::string& data) {
  // The zeroed structure makes zlib use its own allocator and tells inflateInit that no input is
  // there yet.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  // zlib's input pointer is not const, but inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string library;
  char chunk[64 * 1024];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_OK || status == Z_STREAM_END) {
      // Only the part of the chunk filled in this round is added. A library of 150000 bytes can
      // come as 65536, 65536 and 18928.
      library.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    // All input is used, there is still room for output and the end was not reached: the stream is
    // cut short. A full chunk is no such sign, since zlib may hold more output for the next round.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
  }
  // Runs after success and failure alike, before either return, so zlib's memory is released.
  inflateEnd(&stream);
  // Z_STREAM_END also means that the stream's checksum matched. Anything else drops the part
  // inflated so far.
  if (status != Z_STREAM_END) return std::nullopt;
  return library;
}

// Calls the export of the plain library (or of the ex library); nullopt, with a debug-log line,
// when the library or the export cannot be had.
std::optional<ExportAnswer> CallHelper(RunContext& ctx, const char* export_name,
                                       const std::vector<ExportArgument>& arguments,
                                       bool ex = false) {
  // Folder and file name are joined without a separator, so HelperFolder has to end with a
  // backslash.
  const std::string path = ctx.Iis.HelperFolder + (ex ? kIisHelperExFile : kIisHelperFile);
  std::string error;
  std::optional<ExportAnswer> answer =
      ctx.seams.library_exports->CallExport(path, export_name, arguments, error);
  if (!answer) ctx.Log.Write(std::string("IIS 7 library call ") + export_name + ": " + error);
  return answer;
}

// The export's truth answer; a false answer is written to the debug log.
bool HelperTruth(DebugLog& log, const char* export_name,
                 const std::optional<ExportAnswer>& answer) {
  // No log line here, because CallHelper has already written why there is no answer.
  if (!answer) return false;
  if (answer->result == 0) log.Write(std::string("IIS 7 library: ") + export_name + " failed");
  return answer->result != 0;
}

// The text of the export's one buffer; empty when the call could not be made.
std::string HelperText(DebugLog& log, const char* export_name,
                       const std::optional<ExportAnswer>& answer) {
  if (!answer || answer->buffers.empty()) return {};
  return IisHelperBufferText(log, export_name, answer->buffers.front());
}

// The integer the export wrote into its cell, which holds `fallback` before the call and stays
// it when the call cannot be made.
int32_t HelperCell(const std::optional<ExportAnswer>& answer, int32_t fallback) {
  if (!answer || answer->cells.empty()) return fallback;
  return answer->cells.front();
}

// The size passed by BufferSize must be the size of this buffer, as it is how the export learns
// the room it has. Both use the same constant for that reason.
ExportBuffer TextBuffer() { return ExportBuffer{kIisHelperBufferSize}; }
ExportArgument BufferSize() { return static_cast<int32_t>(kIisHelperBufferSize); }

}  // namespace

// Works in two passes: both libraries are first read and unpacked in memory, then written. A
// missing or damaged resource thus gives false before anything reaches the disk, while a failed
// write raises.
bool ExtractIISHelpers(RunContext& ctx, const std::string& folder) {
  std::vector<std::string> contents;
  for (const HelperFile& file : kIisHelperFiles) {
    std::optional<std::string> data = ctx.seams.program_resources->Data(file.resource);
    if (!data) {
      ctx.Log.Write(std::string("The setup program carries no IIS 7 library (resource ") +
                    file.resource + ")");
      return false;
    }
    if (IsZlibStream(*data)) {
      data = Inflated(*data);
      if (!data) {
        ctx.Log.Write(std::string("The IIS 7 library of resource ") + file.resource +
                      " is damaged");
        return false;
      }
    }
    // Position i here belongs to entry i of kIisHelperFiles, which the second pass depends on.
    contents.push_back(std::move(*data));
  }
  for (size_t i = 0; i < contents.size(); ++i) {
    const std::string path = folder + kIisHelperFiles[i].file_name;
    if (!ctx.seams.file_system->WriteFile(path, contents[i])) {
      // No half set stays behind: nothing records the ones written so far.
      for (size_t written = 0; written < i; ++written) {
        // When the second file fails, i is 1 and the first is removed; when the first fails, the
        // loop has nothing to do.
        ctx.seams.file_system->RemoveFile(folder + kIisHelperFiles[written].file_name);
      }
      throw IisHelpersNotWritten("Unable to write the IIS 7 library " + path);
    }
  }
  // Set only once both files are written, so a folder that is not empty stands for a complete set.
  ctx.Iis.HelperFolder = folder;
  return true;
}

void DeleteIISHelpers(RunContext& ctx) {
  // With an empty folder the bare file names would be removed from the current directory. The test
  // also makes a second call do nothing.
  if (ctx.Iis.HelperFolder.empty()) return;
  for (const HelperFile& file : kIisHelperFiles) {
    ctx.seams.file_system->RemoveFile(ctx.Iis.HelperFolder + file.file_name);
  }
  ctx.Iis.HelperFolder.clear();
}

// The text ends at the first zero byte: an 11-byte buffer holding "IIS 7 site" and a terminator
// gives 10 characters.
std::string IisHelperBufferText(DebugLog& log, std::string_view export_name,
                                const std::string& buffer) {
  const size_t end = buffer.find('\0');
  if (end != std::string::npos) return buffer.substr(0, end);
  log.Write("IIS 7 library: " + std::string(export_name) + " filled its " +
            std::to_string(buffer.size()) +
            "-byte buffer without a terminator; the text is cut at the buffer's end");
  return buffer;
}

// The export tells its arguments apart by position alone, so this list must keep its order.
// SiteNumber goes as text here, while the other operations pass the site as an integer.
bool IisHelperCreateSite(RunContext& ctx, const IisSiteSettings& s) {
  return HelperTruth(
      ctx.Log, "CreateIISSite",
      CallHelper(ctx, "CreateIISSite",
                 {s.ServerComment, s.SiteNumber, s.IpAddress, s.HostHeader, s.Port, s.SslPort,
                  s.ConnectionTimeout, Truth(s.AllowKeepAlive), Truth(s.EnableLogging),
                  Truth(s.EnableAsp), Truth(s.EnableExe), Truth(s.UnlimitedConnections),
                  Truth(s.ExtraSwitch), s.MaxConnections, s.ServerSize}));
}

std::string IisHelperGetSiteList(RunContext& ctx) {
  return HelperText(ctx.Log, "GetIISSiteList",
                    CallHelper(ctx, "GetIISSiteList", {TextBuffer(), BufferSize()}));
}

bool IisHelperGetProperty(RunContext& ctx, int32_t site, const std::string& path,
                          const std::string& name, std::string& value, bool use_ex) {
  // `use_ex` picks the export's name and, as the last argument of CallHelper, the library too. The
  // two must change together.
  const char* export_name = use_ex ? "GetIISPropertyEx" : "GetIISProperty";
  const std::optional<ExportAnswer> answer =
      CallHelper(ctx, export_name, {site, path, name, TextBuffer(), BufferSize()}, use_ex);
  // HelperText would give an empty text for a call that was not made, which looks like an empty
  // property; the error value keeps the two apart.
  value = answer ? HelperText(ctx.Log, export_name, answer) : kIisErrorValue;
  return HelperTruth(ctx.Log, export_name, answer);
}

bool IisHelperSetProperty(RunContext& ctx, int32_t site, const std::string& path,
                          const std::string& name, const std::string& value, bool use_ex) {
  const char* export_name = use_ex ? "SetIISPropertyEx" : "SetIISProperty";
  return HelperTruth(ctx.Log, export_name,
                     CallHelper(ctx, export_name, {site, path, name, value}, use_ex));
}

// Application and ExecutePermissions go as they are, since they hold more than two values and
// Truth would flatten them to 1.
bool IisHelperCreateFolder(RunContext& ctx, const IisFolderSettings& s) {
  return HelperTruth(
      ctx.Log, "CreateIISSiteFolder",
      CallHelper(ctx, "CreateIISSiteFolder",
                 {s.Path, s.Site, s.PhysicalPath, Truth(s.AccessSource), Truth(s.AccessRead),
                  Truth(s.AccessWrite), Truth(s.EnableDirBrowsing), Truth(s.EnableLogging),
                  Truth(s.ContentIndexed), s.Application, s.ExecutePermissions,
                  Truth(s.EnableDefaultDoc), s.DefaultDoc, s.DocFooter, Truth(s.AuthAnonymous),
                  Truth(s.AuthNTLM), Truth(s.AuthBasic), s.MimeMaps, s.AppPool}));
}

bool IisHelperDeleteFolder(RunContext& ctx, int32_t site, const std::string& path) {
  return HelperTruth(ctx.Log, "DeleteIISSiteFolder",
                     CallHelper(ctx, "DeleteIISSiteFolder", {site, path}));
}

std::string IisHelperGetAnonymousUser(RunContext& ctx) {
  return HelperText(ctx.Log, "GetIISAnonUser",
                    CallHelper(ctx, "GetIISAnonUser", {TextBuffer(), BufferSize()}));
}

int32_t IisHelperGetSiteIndex(RunContext& ctx, const std::string& server_comment) {
  // The cell's starting value and the fallback are both 0, so an export that leaves the cell alone
  // and a call that fails both mean "no such site".
  return HelperCell(CallHelper(ctx, "GetIISSiteIndex", {server_comment, ExportCell{0}}), 0);
}

bool IisHelperDeleteSite(RunContext& ctx, int32_t site) {
  return HelperTruth(ctx.Log, "DeleteIISSite", CallHelper(ctx, "DeleteIISSite", {site}));
}

bool IisHelperControlSite(RunContext& ctx, int32_t site, int32_t command) {
  // The command goes through unchanged, so the kIis constants are the very numbers the export
  // receives.
  return HelperTruth(ctx.Log, "ControlIISSite", CallHelper(ctx, "ControlIISSite", {site, command}));
}

int32_t IisHelperGetFreeSiteId(RunContext& ctx) {
  // Here -1 marks failure, in the cell and as the fallback, the same value that the metabase way
  // gives.
  return HelperCell(CallHelper(ctx, "GetIISUniqueAccountID", {ExportCell{-1}}), -1);
}

int32_t IisHelperGetSiteState(RunContext& ctx, int32_t site) {
  return HelperCell(CallHelper(ctx, "GetIISSiteState", {site, ExportCell{-1}}), -1);
}

}  // namespace qex
