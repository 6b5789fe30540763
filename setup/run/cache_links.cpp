#include "setup/run/cache_links.h"

#include "setup/system/module_paths.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {

int CacheLinks::Refresh(ScriptRun& run, bool store_written) {
  // Unwritten variables and no statement since that may change more than variables: the inputs
  // and the values set last time stand.
  if (!store_written && inputs_) return 0;
  RunContext& ctx = run.ctx;
  const bool quoted_command = ctx.Script.CacheMode == 3;
  Inputs inputs{TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS")),
                GetVariable(ctx.VariableStore, "OVERRIDECACHE"),
                quoted_command ? GetVariable(ctx.VariableStore, "TITLE") : std::string()};
  if (inputs_ != inputs) {
    if (!quoted_command) {
      cache_ =
          run.host.EngineCache().EngineCacheRoot(inputs.all_users) + ctx.Script.PackageCode + "\\";
      link_ = cache_ + ExtractFileName(ParamStrSafe(ctx.seams, 0));
    } else {
      // The command is quoted: the text between its first two quotes.
      link_ = run.host.EngineCache().UninstallCommand(inputs.title, inputs.all_users);
      const size_t open = link_.find('"');
      if (open != std::string::npos) link_.erase(open, 1);
      const size_t close = link_.find('"');
      if (close != std::string::npos) link_.erase(close);
      cache_ = ExtractFilePath(link_);
    }
    inputs_ = std::move(inputs);
  }
  SetVariable(ctx, "UNINSTALLLINK", link_, kInitializationSource);
  SetVariable(ctx, "ENGINECACHE", cache_, kInitializationSource);
  return 2;
}

void CacheLinks::StatementRan(const StatementEntry* statement) {
  if (statement == nullptr || !statement->Has(kChangesOnlyVariables)) inputs_.reset();
}

}  // namespace qex
