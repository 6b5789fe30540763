#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "setup/run/script_run.h"
#include "setup/variables/installer_properties.h"

namespace qex {

// The parameters of the install statement running, read and expanded as the install paths use
// them.
class InstallParams {
 public:
  explicit InstallParams(const ScriptRun& run) : run_(run) {}

  // Parameter `index` as written.
  std::string Raw(int index) const;
  // Variables expanded.
  std::string Expanded(int index) const;
  // Variables expanded, then doubled backslashes collapsed.
  std::string Path(int index) const;
  // The statement's `number`-th localizable text (parameter `index`, `number` counting from 1) in
  // the run language when one is set, with variables expanded; as a path with LocalizedPath.
  std::string Localized(int index, int number) const;
  std::string LocalizedPath(int index, int number) const;
  // The same text in the run language, not expanded.
  std::string InRunLanguage(int index, int number) const;

 private:
  const ScriptRun& run_;
};

// What an install statement hands to the install path the run takes.
struct InstallWork {
  // The native engine's action.
  std::string action = {};
  // An Install statement ("Install Files", "Install Assembly", "Install ODBC Driver", "Install
  // Service"): its media are fetched before it is queued or spooled, its native head list starts
  // with its command header, and an action performed at once needs the setup's sources.
  bool from_media = false;
  // The native head list (after the command header of an Install statement).
  std::vector<std::string> head = {};
  // Installer path: the values queued as "P<header>_<number>", by number.
  std::vector<std::pair<int, std::string>> values = {};
  // The numbers of the values that hold a secret (a password): queued marked secret.
  std::set<int> secret_values = {};
  // The installer-path work runs with file-system redirection switched off.
  bool without_redirection = false;
};

// Hands the work to the native engine under NATIVE_ENGINE, else queues it for the installer. On
// the installer path the statement's command header; nullopt on the native path or when the run
// ends (run.ended is then set).
std::optional<std::string> RunInstallWork(ScriptRun& run, const InstallWork& work);

// Queues an installer property and appends the pair to the run's installer property record.
void QueueRecordedProperty(RunContext& ctx, const std::string& name, const std::string& value,
                           PropertySecrecy secrecy = PropertySecrecy::kPlain);

}  // namespace qex
