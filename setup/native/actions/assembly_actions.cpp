/*
 * Provides the "Install Assembly" action and the "Remove Assembly" inverse, and enters both in the
 * action table. The action takes the files of a header one by one and either installs them in the
 * global assembly cache or places them in a folder, as a field of its description decides. A cache
 * install records an undo entry first, then installs with retries; the inverse uninstalls the
 * assembly named by its undo data.
 */
#include "setup/native/actions/assembly_actions.h"

#include <memory>
#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/integration/assembly_cache/assembly_cache_info.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/native_header_files.h"
#include "setup/native/actions/place_native_file.h"
#include "setup/native/native_undo.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Installs one file into the cache; false when the run must stop.
bool InstallIntoCache(TNativeThread& thread, TAssemblyCacheInfo& cache,
                      const NativeHeaderFile& file) {
  RunContext& ctx = thread.ctx();
  const std::string name = ExtractFileName(file.RelativePath);
  // Announces the name with no bytes before the size is looked up; the second call adds the bytes,
  // or 0 when the size cannot be read. Either call can end the run.
  if (!thread.AddProgress("GAC: " + name, 0)) return false;
  const std::optional<uint64_t> size = ctx.seams.file_system->FileSize(file.Source);
  if (!thread.AddProgress("GAC: " + name, size ? static_cast<int64_t>(*size) : 0)) return false;
  const bool force =
      SameTextAscii(GetVariable(ctx.VariableStore, "NATIVE_OVERWRITE_OLDER"), "TRUE");
  // The removal is recorded first and taken back when the assembly did not go in.
  StepEnd end = LogUndoStep(thread, file.Second,
                            [&] { return thread.LogUndo("Install Assembly", file.Second); });
  // A skipped undo entry returns true without installing, so the action goes on with the next file
  // and no unrecorded change is made.
  if (end != StepEnd::kDone) return end != StepEnd::kStop;
  end = RetryStep(thread, [&](std::string& error_text) {
    if (cache.InstallAssembly(file.Source, ctx.Script.ProductCode, force)) return true;
    error_text =
        "The assembly " + file.Source + " cannot be installed in the global assembly cache";
    return false;
  });
  // The entry is certain to exist at this point, hence the fixed true: a skipped install drops it
  // again.
  return EndLoggedStep(thread, end, true, "        < GAC: " + name + " >");
}

bool InstallAssembly(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const std::string& header = Field(fields, 0);
  const std::string folder = AddBackslash(Field(fields, 1));
  const bool into_cache = TextToBool(Field(fields, 2));
  // Declared before the cache object, which is therefore destroyed first, while the scope's
  // redirection and registry view still hold.
  const FileActionScope scope(thread);
  std::unique_ptr<TAssemblyCacheInfo> cache;
  for (const NativeHeaderFile& file : NativeHeaderFiles(ctx, header)) {
    if (into_cache) {
      // Created for the first file that needs it and then shared by the rest; a placement in a
      // folder makes none.
      if (!cache) cache = std::make_unique<TAssemblyCacheInfo>(ctx);
      if (!InstallIntoCache(thread, *cache, file)) return false;
      continue;
    }
    // Just the file name is kept: "bin\x.dll" with the folder "C:\App\" goes to "C:\App\x.dll", so
    // files of one header with equal names share a target.
    const std::string target = folder + ExtractFileName(file.RelativePath);
    if (!thread.AddProgress(target, 0)) return false;
    // Other outcomes than a stop let the loop go on.
    if (PlaceNativeFile(thread, file.Source, target, PlaceFileOptions{}).end == PlaceEnd::kStop) {
      return false;
    }
  }
  return true;
}

bool RemoveAssembly(TNativeThread& thread, const NativeUndoData& data) {
  // Without data there is no assembly to name, which counts as success so that the undo goes on.
  if (data.empty()) return true;
  RunContext& ctx = thread.ctx();
  const std::string& name = data.front();
  TAssemblyCacheInfo cache(ctx);
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    if (cache.UninstallAssembly(name, ctx.Script.ProductCode, false)) return true;
    error_text = "The assembly " + name + " cannot be removed from the global assembly cache";
    return false;
  });
  // A skipped removal also returns true but leaves no line in the log.
  if (end == StepEnd::kDone) ctx.Log.Write("        < GAC: " + name + " >");
  return end != StepEnd::kStop;
}

}  // namespace

void AddAssemblyActions(NativeActionTable& table) {
  table.actions["Install Assembly"] = {
      [](RunContext& ctx, int number) {
        // InstallAssembly reads these values by position, so their order must stay in step with
        // its Field indexes.
        return PrefixedDescription(
            ctx.Native, {PathParam(ctx, number, 3), StatementParam(ctx.Script, number, 2)});
      },
      FramedAction(InstallAssembly), nullptr};
  table.inverses["Remove Assembly"] = {false,
                                       [](TNativeThread&, const NativeUndoData& data) {
                                         // Copes with empty data as RemoveAssembly does, since
                                         // front() needs at least one element.
                                         return "GAC: " +
                                                (data.empty() ? std::string() : data.front());
                                       },
                                       RemoveAssembly};
}

}  // namespace qex
