#include <optional>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/install_steps.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The text after the first "|"; empty when there is none.
std::string Tail(const std::string& text) {
  const size_t bar = text.find('|');
  return bar == std::string::npos ? std::string() : text.substr(bar + 1);
}

bool IsWindows7OrLater(platform::SystemInfo& info) {
  const platform::OsVersion version = info.Version();
  return version.major > 6 || (version.major == 6 && version.minor >= 1);
}

// The shortcut's application identifier, its exclusion from the new programs and its pins, for
// after the installation.
void AddShortcutLists(ScriptRun& run, const InstallParams& params, const std::string& name) {
  RunContext& ctx = run.ctx;
  ShortcutLists& lists = ctx.Shortcuts;
  const std::string shortcut = ExpandPath(ctx, params.Raw(3) + "\\" + name + ".lnk");
  const bool windows_7 = IsWindows7OrLater(*ctx.seams.system_info);
  const std::string app_id = Tail(params.Raw(8));
  if (!app_id.empty() && windows_7) lists.AppIds.insert(lists.AppIds.end(), {shortcut, app_id});
  if (TextToBool(Tail(params.Raw(7))) && windows_7) lists.NewInstallExclusions.push_back(shortcut);
  const std::string pin_flags = Tail(params.Raw(9));
  if (!pin_flags.empty()) lists.Pins.push_back(shortcut + "|" + pin_flags + "|" + params.Path(1));
}

// "Advertised Shortcut" differs from "Create Shortcut" only in the package's rows; the native
// engine, which has no advertisement, creates an ordinary shortcut for it.
void RunShortcut(ScriptRun& run) {
  const InstallParams params(run);
  const std::string name = params.Localized(2, 1);
  const std::string description = params.Localized(4, 2);
  AddShortcutLists(run, params, name);
  const std::string folder = params.Path(3);
  const std::string target = params.Path(1);
  const std::string arguments = params.Path(5);
  const std::string working_folder = params.Path(6);
  const std::optional<std::string> header = RunInstallWork(
      run, {.action = "Create Shortcut",
            .head = {name, description, folder, target, arguments, working_folder},
            .values = {{1, folder}, {2, target}, {3, arguments}, {4, working_folder}}});
  if (!header) return;
  // The package's shortcut gets the name in the run language, with a short name made of its
  // first six characters.
  std::vector<std::string>& edits = run.ctx.Installer.ShortcutEdits;
  edits.insert(edits.end(),
               {"P" + *header + "_1", Trim(name.substr(0, 6)) + "~1|" + name, description});
}

}  // namespace

void StatementCreateShortcut(ScriptRun& run) { RunShortcut(run); }

void StatementAdvertisedShortcut(ScriptRun& run) { RunShortcut(run); }

}  // namespace qex
