/*
 * Reads the process environment and creates temporary files for two script statements, storing the
 * outcome in the variable the script names. Both switch WOW64 redirection off, do their system
 * work, and revert redirection before the result is stored. An outcome that yields nothing still
 * sets the variable, to an empty text, so a value from earlier in the script does not survive a
 * failed read or creation.
 */
#include "setup/statements/variables/environment_statements.h"

#include <optional>
#include <string>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/system/unique_names.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The system's limit for an expanded environment text.
constexpr size_t kExpansionBytes = 266240;

std::string ReadEnvironment(platform::SystemInfo& system, DebugLog& log, const std::string& name) {
  if (name.empty()) {
    std::string all;
    // The marker goes between entries, not after the last: "Path=a" and "TMP=b" become
    // "Path=a$NEWLINE$TMP=b".
    for (const std::string& entry : system.EnvironmentBlock()) {
      if (!all.empty()) all += "$NEWLINE$";
      all += entry;
    }
    return all;
  }
  // A name with "%" would expand further references, one with "=" can name no variable.
  if (name.find_first_of("%=") != std::string::npos) {
    log.Write("Get Environment: " + name + " is no environment variable name");
    return "";
  }
  // Expansion leaves an undefined reference as it stands, so NOWHERE yields "%NOWHERE%" and not an
  // empty text; a script has to compare against that to detect a missing variable.
  const std::optional<std::string> value =
      system.ExpandEnvironmentText("%" + name + "%", kExpansionBytes);
  if (!value) log.Write("Get Environment: " + name + " cannot be expanded");
  return value.value_or("");
}

}  // namespace

void StatementGetEnvironment(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string name = ExpandVariables(ctx.VariableStore, run.Param(1));
  DisableWow64Redirection(ctx, false);
  const std::string value = ReadEnvironment(*ctx.seams.system_info, ctx.Log, name);
  RevertWow64Redirection(ctx, false);
  SetVariable(ctx, AsciiUpperCase(VariableName(run.Param(2))), value, "Get Environment Action");
}

// The file goes into the temporary folder the run started with, whatever TEMPDIR says now.
void StatementGetTemporaryFile(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  DisableWow64Redirection(ctx, false);
  const UniqueName made = CreateUniqueTempFile(*ctx.seams.file_system, ctx.TempFolder, "qex");
  RevertWow64Redirection(ctx, false);
  // An empty path is the sign of failure; the error number is used for the log only.
  if (made.path.empty()) {
    ctx.Log.Write("Get Temporary File: no file can be created in " + ctx.TempFolder + " (error " +
                  std::to_string(made.error) + ")");
  }
  SetVariable(ctx, AsciiUpperCase(VariableName(run.Param(1))), made.path,
              "Get Temporary File Action");
}

}  // namespace qex
