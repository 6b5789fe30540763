/*
 * Creates and deletes file shares for the script. Both statements cut one parameter at its first
 * bar into the main text and an optional computer, then expand the two parts separately. The share
 * call itself runs with WOW64 redirection off, through an object that lives until the handler
 * returns.
 */
#include <string>
#include <utility>

#include "setup/integration/access_control/shares.h"
#include "setup/statements/accounts/account_statement_handlers.h"
#include "setup/statements/install/install_steps.h"
#include "setup/system/wow64_redirection.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// A text cut at its first "|"; the second part is empty without one.
std::pair<std::string, std::string> SplitAtBar(const std::string& text) {
  const size_t bar = text.find('|');
  if (bar == std::string::npos) return {text, {}};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

}  // namespace

void StatementCreateShare(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const InstallParams params(run);
  // The bar is looked for before variables are expanded, so "$DIR$|SRV" splits into "$DIR$" and
  // "SRV" whatever DIR holds.
  const auto [folder, computer] = SplitAtBar(params.Raw(1));
  platform::ShareDefinition share;
  share.path = ExpandPath(ctx, folder);
  share.name = params.LocalizedPath(2, 1);
  share.remark = params.LocalizedPath(3, 2);
  const Wow64RedirectionOff redirection_off(ctx);
  CreateShare(*ctx.seams.access_control, ctx.Log, ExpandPath(ctx, computer), share);
}

void StatementDeleteShare(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const auto [name, computer] = SplitAtBar(InstallParams(run).InRunLanguage(1, 1));
  const Wow64RedirectionOff redirection_off(ctx);
  DeleteShare(*ctx.seams.access_control, ctx.Log, ExpandPath(ctx, computer), ExpandPath(ctx, name));
}

}  // namespace qex
