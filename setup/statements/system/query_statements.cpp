/*
 * Runs the script statements that ask something about the machine or a file and store the answer
 * in a script variable. The handlers take their arguments from the run by position, and three of
 * them hand the answer to WriteStatementResult, while the file version statement sets its variable
 * directly. Questions that may touch the registry or system files are asked inside two scope
 * objects, which must end before the result is written.
 */
#include <string>

#include "setup/run/script_run.h"
#include "setup/statements/system/four_part_version.h"
#include "setup/statements/system/system_settings.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/system/registry_view.h"
#include "setup/system/system_information.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using sys_info::FileVersionNumbers;
using sys_info::GetFileVersionNumbers;
using sys_info::GetOSVersion;

FourPartVersion FileVersionOf(platform::SystemInfo& info, const std::string& file) {
  FileVersionNumbers numbers;
  GetFileVersionNumbers(info, file, numbers);
  return {numbers.major, numbers.minor, numbers.release, numbers.build};
}

std::string ExpandedPath(ScriptRun& run, int index) {
  return ExpandPath(run.ctx, ExpandVariables(run.ctx.VariableStore, run.Param(index)));
}

}  // namespace

void WriteStatementResult(RunContext& ctx, const std::string& name, const std::string& value,
                          const std::string& source) {
  // Defining comes before updating, so that an empty answer also leaves a variable behind.
  DefineVariable(ctx, name, source);
  UpdateVariable(ctx, name, value, source);
}

void StatementGetSystemSettings(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string number_text = run.Param(2);
  const std::optional<int32_t> question = TryStrToInt(number_text);
  // Thrown before the scopes open and before anything is written, so the result variable keeps its
  // earlier state.
  if (!question) throw EConvertError("'" + number_text + "' is not a valid integer value");
  std::string answer;
  {
    // The inner block ends both scopes, in reverse order, before the variable is written; the
    // answer is declared outside it to outlive them.
    PackageRegistryViewScope view(ctx);
    Wow64RedirectionOff redirection(ctx);
    answer = SystemSettingAnswer(ctx, *question);
  }
  WriteStatementResult(ctx, run.Param(1), answer, "Get System Settings Action");
}

void StatementGetOsOrSpLevel(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  std::string answer;
  {
    PackageRegistryViewScope view(ctx);
    Wow64RedirectionOff redirection(ctx);
    answer = TextToBool(run.Param(2))
                 ? WindowsEditionName(*ctx.seams.system_info)
                 : std::to_string(GetOSVersion(*ctx.seams.system_info).service_pack);
  }
  WriteStatementResult(ctx, run.Param(1), answer, "Get OS or SP Level Action");
}

void StatementGetFileVersion(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const FourPartVersion version = FileVersionOf(*ctx.seams.system_info, ExpandedPath(run, 1));
  // The name may be written bare or between dollar signs: "version" sets VERSION and "$NONE$" sets
  // NONE.
  SetVariable(ctx, AsciiUpperCase(VariableName(run.Param(2))), FourPartVersionText(version),
              "Get File Version Action");
}

void StatementCheckFileVersion(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const FourPartVersion version = FileVersionOf(*ctx.seams.system_info, ExpandedPath(run, 2));
  // Parameter 3 chooses the reference: the version of the file in parameter 4, or the version text
  // in parameter 5.
  const FourPartVersion reference =
      TextToBool(run.Param(3))
          ? FileVersionOf(*ctx.seams.system_info, ExpandedPath(run, 4))
          : ParseFourPartVersion(ExpandVariables(ctx.VariableStore, run.Param(5)));
  // Strictly newer: 6.2.2748.17 against itself gives FALSE, against 6.2.2748.16 TRUE.
  WriteStatementResult(ctx, run.Param(1), BoolToText(version > reference),
                       "Check File Version Action");
}

}  // namespace qex
