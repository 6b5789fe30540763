/*
 * Answers the run's calls on its hosts by handing them to free functions, together with the shared
 * run context and whatever else each needs: the dialogs, the workers, the script host or the
 * statement catalogue. Little is decided here; the exceptions are the trial creation of a cache
 * folder, the refusal to fetch media without retry forms, and the exception that ends the process
 * when the medium is gone. The context is held by reference, so what one host changes in it is
 * seen by the others.
 */
#include "setup/qexstub/product_hosts.h"

#include "setup/actions/workers/progress_delegate.h"
#include "setup/actions/workers/script_thread.h"
#include "setup/dialogs/runtime/dialog_translations.h"
#include "setup/dialogs/runtime/progress_display.h"
#include "setup/integration/archive/seven_zip_wrap.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/native/native_log_files.h"
#include "setup/run/bootstrap.h"
#include "setup/run/engine_cache.h"
#include "setup/run/executor.h"
#include "setup/run/process_exit.h"
#include "setup/run/run_language.h"
#include "setup/run/support_folder.h"
#include "setup/run/tray_icon_state.h"
#include "setup/script/compile_script.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_utilities.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"

namespace qex {

void ProductDialogHost::ShowProgress(const std::string& text, int position) {
  ProgressDelegate(ctx_, text, position, 100, 0);
  WaitStep(ctx_);
}

void ProductDialogHost::UpdateProgressDialog(const std::string& text, int position) {
  // The qex:: is needed: inside the class the bare name finds this method, which hides the free
  // function.
  qex::UpdateProgressDialog(dialogs_, text, false, position, 100, 0);
}

void ProductDialogHost::SetProgressPause(bool pause, bool as_error) {
  qex::SetProgressPause(ctx_, pause, as_error, false);
}

void ProductDialogHost::HideTrayIcon() { qex::HideTrayIcon(*ctx_.seams.tray_icon, ctx_.Log); }

bool ProductPlugInHost::RunPlugInStatement(int statement_index) {
  return qex::RunPlugInStatement(ctx_, workers_, script_host_, statement_index);
}

std::string ProductEngineCacheHost::EngineCacheRoot(bool all_users) {
  return GetEngineCacheRoot(ctx_, all_users);
}

std::string ProductEngineCacheHost::UninstallCommand(const std::string& title, bool all_users) {
  return ReadUninstallCommand(
      *ctx_.seams.registry, ctx_.Views.RegistryViewFlag,
      all_users ? platform::RootKey::kLocalMachine : platform::RootKey::kCurrentUser, title);
}

bool ProductEngineCacheHost::NativeChangeLogsExist(const std::string& package_folder) {
  return NativeLogsExist(ctx_, AddBackslash(package_folder) + ctx_.Script.ProductCode, false);
}

bool ProductEngineCacheHost::TryCacheFolder(const std::string& folder) {
  // The folders missing now, deepest first, are removed again after the try.
  std::vector<std::string> missing;
  std::string path = RemoveBackslash(folder);
  while (!path.empty() && !DirectoryExistsAnsi(*ctx_.seams.file_system, path)) {
    missing.push_back(path);
    const std::string parent = RemoveBackslash(ExtractFilePath(path));
    // At the top of a path the parent is the path itself; without this stop a missing drive would
    // keep the loop running forever.
    if (parent == path) break;
    path = parent;
  }
  // The list has to be complete before this call, which creates the very folders it names.
  const bool made = ForceDirectoriesAnsi(*ctx_.seams.file_system, folder);
  // Runs after a failed creation too, so levels made before the failure go as well. Folders that
  // existed before are not in the list and stay.
  for (const std::string& path : missing) ctx_.seams.file_system->RemoveFolder(path);
  return made;
}

void ProductEngineCacheHost::RunBootstrap() { qex::RunBootstrap(ctx_, script_host_); }

void ProductEngineCacheHost::PrepareInstallerCache(const std::string& media_folder) {
  // Empty when the host was constructed without retry forms.
  if (!media_) {
    throw Exception("Fetching the setup's media (" + media_folder +
                    ") needs the media acquisition's questions, which this host lacks");
  }
  media_->PrepareInstallerCache(CurrentMediaRequest(ctx_.Media, media_folder));
}

std::string ProductLanguageHost::LoadLanguage(const std::string& language) {
  // The dialogs' captions follow the run language.
  dialogs_.Captions.CurrentLanguage = LoadRunLanguage(ctx_, language);
  // Uses the language LoadRunLanguage returned, which need not be the one asked for, so the line
  // above must come first.
  dialogs_.Captions.Translations = LoadDialogTranslations(ctx_, dialogs_.Captions.CurrentLanguage);
  return dialogs_.Captions.CurrentLanguage;
}

void ProductEngineCacheHost::DeleteSupportFolder() { qex::DeleteSupportFolder(ctx_); }

int ProductScriptHost::CompileScript(std::string& message) {
  return qex::CompileScript(ctx_, statements_, message);
}

std::optional<int> ProductLanguageHost::ChooseLanguage(const std::vector<std::string>& languages,
                                                       int selected) {
  // The texts are read at each call, so the chooser shows what the message table holds at that
  // moment.
  const MessageTable& messages = ctx_.Messages;
  return ui_.ChooseLanguage(
      languages, selected,
      LanguageChooserTexts{messages.Text(Msg::kSelectSetupLanguage),
                           messages.Text(Msg::kSelectLanguagePrompt), messages.Text(Msg::kOK),
                           messages.Text(Msg::kCancel)});
}

bool ProductStubHost::ExtractArchive(const std::string& archive, const std::string& folder,
                                     std::string& error_text) {
  return ExtractArchiveFiles(ctx_, archive, "", folder, true, false, error_text);
}

void ProductStubHost::RunScript(const std::string& msi_path) {
  // After a removed medium the executor has ended the run: the process ends with its code.
  if (qex::RunScript(ctx_, script_host_, statements_, msi_path) == RunEnd::kMediumGone) {
    // The method returns nothing, so the exit code travels in the exception; it is 0 if the run
    // has set none. Any other end of the run returns normally.
    throw EProcessExit{ctx_.ExitCode.value_or(0)};
  }
}

}  // namespace qex
