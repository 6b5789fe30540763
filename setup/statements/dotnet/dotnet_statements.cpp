/*
 * Turns script statements into runs of .NET Framework tools. Each handler first takes a
 * Wow64RedirectionOff that lasts for its whole body. The three that work on one assembly then
 * expand the variables in their first parameter and hand RunFrameworkTool a tool name, a command
 * line and the assembly's own folder as working folder. Remove Assemblies reads no parameter and
 * works from the setup's package path instead. The catalogue entries declared at the end are the
 * way into these handlers.
 */
#include "setup/statements/dotnet/dotnet_statements.h"

#include <string>
#include <vector>

#include "setup/integration/assembly_cache/package_assemblies.h"
#include "setup/integration/dotnet/assembly_command_lines.h"
#include "setup/integration/dotnet/framework_tools.h"
#include "setup/run/script_run.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// A parameter of values joined by vertical bars, split into them.
std::vector<std::string> BarParts(const std::string& text) {
  // The result has at least one part, even for an empty text, because the tail after the last bar
  // is added in any case; callers rely on this when they read parts[0]. Empty parts are kept:
  // "a||b" gives "a", "" and "b".
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The flag at `index` of the parts; `missing` when there are fewer parts.
bool PartFlag(const std::vector<std::string>& parts, size_t index, bool missing) {
  return index < parts.size() ? TextToBool(parts[index]) : missing;
}

// The tools run with redirection off for the whole statement, so that a 64-bit package's run
// sees the system's own folders.
void StatementGenerateNativeImages(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const Wow64RedirectionOff redirection(ctx);
  // Variables are expanded before the split, so a bar inside a variable's value separates parts
  // just like one written in the script.
  const std::vector<std::string> parts = BarParts(ExpandVariables(ctx.VariableStore, run.Param(1)));
  const std::string& assembly = parts[0];
  RunFrameworkTool(ctx.seams, "ngen.exe",
                   NativeImagesParameters(assembly, PartFlag(parts, 1, true)),
                   ExtractFilePath(RemoveQuotes(assembly)));
}

void StatementRunDotNetInstallerClass(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const Wow64RedirectionOff redirection(ctx);
  const std::string assembly = ExpandVariables(ctx.VariableStore, run.Param(1));
  // The flag is a parameter of its own here, so the assembly text is not split at bars.
  const bool install = TextToBool(ExpandPath(ctx, run.Param(2)));
  RunFrameworkTool(ctx.seams, "installutil.exe", InstallerClassParameters(assembly, install),
                   ExtractFilePath(RemoveQuotes(assembly)));
}

void StatementRegisterAssembly(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const Wow64RedirectionOff redirection(ctx);
  const std::vector<std::string> parts = BarParts(ExpandVariables(ctx.VariableStore, run.Param(1)));
  // A display name found in the assembly cache becomes the path of its file. Otherwise it stays as
  // written, and the working folder taken from it is empty when it holds no path.
  const std::string assembly = ResolveAssemblyDisplayName(ctx.seams, parts[0]);
  RunFrameworkTool(
      ctx.seams, "regasm.exe",
      RegisterAssemblyParameters(assembly, PartFlag(parts, 1, true), PartFlag(parts, 2, false)),
      ExtractFilePath(RemoveQuotes(assembly)));
}

void StatementRemoveAssemblies(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const Wow64RedirectionOff redirection(ctx);
  RemovePackageAssemblies(ctx, ctx.Prologue.InstallerPackagePath);
}

}  // namespace

void AddDotNetStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kDotNet;
  catalogue.Declare("Generate Native Images", kFamily, StatementGenerateNativeImages);
  catalogue.Declare("Run .NET Installer Class", kFamily, StatementRunDotNetInstallerClass);
  catalogue.Declare("Register Assembly", kFamily, StatementRegisterAssembly);
  catalogue.Declare("Remove Assemblies", kFamily, StatementRemoveAssemblies);
}

}  // namespace qex
