/*
 * Turns the four statements that install from media into an InstallWork and passes it to
 * RunInstallWork, which chooses the native or the installer path. Three of them differ just in
 * action name and folder parameter; the service adds texts that go into both the native head list
 * and the numbered installer values.
 */
#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/install_steps.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// An Install statement whose one run-time value is the target folder, parameter `folder`.
void RunWithTargetFolder(ScriptRun& run, const char* action, int folder) {
  const InstallParams params(run);
  RunInstallWork(run, {.action = action, .from_media = true, .values = {{1, params.Path(folder)}}});
}

}  // namespace

void StatementInstallFiles(ScriptRun& run) { RunWithTargetFolder(run, "Install Files", 3); }

void StatementInstallAssembly(ScriptRun& run) { RunWithTargetFolder(run, "Install Assembly", 3); }

// The folder is parameter 4 here: Drv|x|x|C:\$DIR$ with DIR set to Prog gives value 1 as C:\Prog.
void StatementInstallOdbcDriver(ScriptRun& run) {
  RunWithTargetFolder(run, "Install ODBC Driver", 4);
}

void StatementInstallService(ScriptRun& run) {
  const InstallParams params(run);
  // The second argument counts the localizable texts from 1 to 5 and picks the translation. It is
  // neither the parameter index nor the value number: the description is parameter 6, text 3 and
  // value 9.
  const std::string name = params.LocalizedPath(4, 1);
  const std::string display_name = params.LocalizedPath(5, 2);
  const std::string description = params.LocalizedPath(6, 3);
  const std::string load_order_group = params.LocalizedPath(9, 4);
  // The dependencies are a list separated by "~", which the installer reads as "$NULL$".
  const std::string dependencies = ReplaceAllAsciiFold(params.LocalizedPath(10, 5), "~", "$NULL$");
  RunInstallWork(run, {.action = "Install Service",
                       .from_media = true,
                       .head = {name, display_name, description, load_order_group, dependencies},
                       .values = {{1, params.Path(2)},
                                  {2, name},
                                  {3, display_name},
                                  {4, load_order_group},
                                  {5, dependencies},
                                  {6, params.Path(13)},
                                  {7, params.Path(14)},
                                  {8, params.Path(15)},
                                  {9, description}},
                       // The account's password.
                       .secret_values = {7}});
}

}  // namespace qex
