#include "setup/qexstub/product_hosts.h"

#include "setup/actions/seven_zip_wrap.h"
#include "setup/engine/engine_cache.h"
#include "setup/engine/prologue.h"

namespace qex {

bool ProductPrologueHost::UseAllUsersCache(const std::string&) { return DefaultAllUsers(ctx_); }

std::optional<int> ProductPrologueHost::ChooseLanguage(const std::vector<std::string>& languages,
                                                       int selected) {
  const MessageTable& messages = ctx_.Messages;
  return ui_.ChooseLanguage(
      languages, selected,
      LanguageChooserTexts{messages.Text(Msg::kSelectSetupLanguage),
                           messages.Text(Msg::kSelectLanguagePrompt), messages.Text(Msg::kOK),
                           messages.Text(Msg::kCancel)});
}

void ProductPrologueHost::FinishRun() { ctx_.SingleInstanceLock.reset(); }

bool ProductStubHost::ExtractArchive(const std::string& archive, const std::string& folder,
                                     std::string& error_text) {
  return ExtractArchiveFiles(ctx_, archive, "", folder, true, false, error_text);
}

void ProductStubHost::RunScript(const std::string& msi_path) {
  if (RunPrologue(ctx_, prologue_host_, msi_path) == PrologueOutcome::kRunStatements) {
    prologue_host_.FinishRun();
  }
}

}  // namespace qex
