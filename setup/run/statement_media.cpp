/*
 * Fetches media into the engine cache before a statement and turns a failure into a decision: end
 * the run after a rollback, or go on without media. The result tells the caller whether to
 * continue, not whether the media arrived.
 */
#include "setup/run/statement_media.h"

#include <exception>

#include "platform/message_boxes.h"
#include "setup/debug_log/debug_log.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {

bool FetchStatementMedia(RunContext& ctx, ScriptHost& host, const std::string& media_folder) {
  if (TextToBool(GetVariable(ctx.VariableStore, "ABORTEDONERROR"))) return true;
  try {
    host.EngineCache().PrepareInstallerCache(media_folder);
  } catch (const std::exception& error) {
    ctx.Log.Write(std::string("Installation media: ") + error.what());
    if (!ctx.SilentMode) {
      // Held in a named object so that it lasts until the message box has closed.
      const ProgressPause pause = PauseDialogProgress(host.Dialogs(), true);
      ctx.seams.message_boxes->Show(ctx.DialogWindowHandle, error.what(), GetWizardTitle(ctx),
                                    platform::kMessageBoxIconError);
    }
    if (TextToBool(GetVariable(ctx.VariableStore, "ABORTONERROR"))) {
      host.Native().RollbackNative();
      return false;
    }
    // Later calls see this and return true at once, without another attempt or message.
    SetVariable(ctx, "ABORTEDONERROR", "TRUE", "Weblock Abort");
  }
  return true;
}

}  // namespace qex
