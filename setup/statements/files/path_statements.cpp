/*
 * Answers a script's questions about paths and drives and leaves each answer as text in a script
 * variable. Conversion and extraction read their path from the variable they then overwrite; the
 * existence and disk space checks take the path as a parameter and name the result variable
 * separately. Lookups in the file system run between DisableWow64Redirection() and
 * RevertWow64Redirection(), so that a 32-bit process sees the real system folder. Extraction only
 * cuts text and needs neither call.
 */
#include "setup/statements/files/path_statements.h"

#include <optional>
#include <string>

#include "setup/system/file_checks.h"
#include "setup/system/file_utilities.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Halves runs of backslashes in one pass: the second of a pair is skipped and not looked at again,
// so three in a row leave two. The leading pair of a network path is reduced as well:
// "\\server\share" becomes "\server\share".
std::string ReplaceDoubleBackslashes(const std::string& path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    out.push_back(path[i]);
    if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') ++i;
  }
  return out;
}

std::string PathPart(const std::string& path, int32_t part) {
  switch (part) {
    case 0:
      return ExtractFileName(path);
    case 1:
      return ExtractFileNameNoExt(path);
    case 2:
      return ExtensionWithoutDot(path);
    case 3:
      return AddBackslash(ExtractFilePath(path));
    case 4:
      // The backslash has to go before the second cut, or that cut would not move up a level:
      // "C:\a\b\f.txt" gives "C:\a\b" and then "C:\a\".
      return AddBackslash(ExtractFilePath(RemoveBackslash(ExtractFilePath(path))));
    case 5:
      return AddBackslash(ExtractFileDrive(path));
    case 6:
      return ReplaceDoubleBackslashes(path);
    default:
      return path;
  }
}

}  // namespace

void StatementConvertPath(ScriptRun& run) {
  constexpr char kSource[] = "Convert Path Action";
  RunContext& ctx = run.ctx;
  const std::string name = run.Param(1);
  const std::string path = ExpandPath(ctx, GetVariable(ctx.VariableStore, name));
  const bool short_form = TextToBool(run.Param(2));
  DisableWow64Redirection(ctx, false);
  const std::string converted = short_form ? GetShortPath(*ctx.seams.file_system, path)
                                           : GetLongPath(*ctx.seams.file_system, path);
  RevertWow64Redirection(ctx, false);
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, converted, kSource);
}

void StatementExtractPath(ScriptRun& run) {
  constexpr char kSource[] = "Extract Path Action";
  RunContext& ctx = run.ctx;
  const std::string name = run.Param(1);
  const std::string path = ExpandPath(ctx, GetVariable(ctx.VariableStore, name));
  // Text that is no number fails the statement here, before the variable is touched, so it keeps
  // its path.
  const int32_t part = StrToInt(run.Param(2));
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, PathPart(path, part), kSource);
}

void StatementDoesFileFolderExist(ScriptRun& run) {
  constexpr char kSource[] = "Does File/Folder Exist Action";
  RunContext& ctx = run.ctx;
  const std::string path = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(2)));
  const bool file = TextToBool(run.Param(3));
  DisableWow64Redirection(ctx, false);
  // The kind must match: a folder asked for as a file gives "FALSE", and so does a file asked for
  // as a folder.
  const bool exists = file ? FileExistsAnsi(*ctx.seams.file_system, path)
                           : DirectoryExistsAnsi(*ctx.seams.file_system, path);
  RevertWow64Redirection(ctx, false);
  const std::string name = run.Param(1);
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, BoolToText(exists), kSource);
}

void StatementCheckDiskSpace(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string folder = ExpandPath(ctx, run.Param(2));
  const bool free = TextToBool(run.Param(3));
  DisableWow64Redirection(ctx, false);
  const uint64_t bytes = free ? GetDriveFreeSpace(*ctx.seams.file_system, folder)
                              : GetDriveTotalSpace(*ctx.seams.file_system, folder);
  RevertWow64Redirection(ctx, false);
  // The name may be written with its dollar signs, as "$T$". The text function takes a signed
  // number, so sizes up to 2^63 - 1 keep their value.
  SetVariable(ctx, AsciiUpperCase(VariableName(run.Param(1))),
              Int64ToText(static_cast<int64_t>(bytes)), "Check Disk Space Action");
}

}  // namespace qex
