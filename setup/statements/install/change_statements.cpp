#include <string>

#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/install_steps.h"

namespace qex {
namespace {

// A statement whose native action reads every field from the parameters and whose installer
// values are the parameters listed, as paths, numbered from 1.
void RunWithPathValues(ScriptRun& run, const char* action, std::initializer_list<int> parameters) {
  const InstallParams params(run);
  InstallWork work{.action = action};
  for (int parameter : parameters) {
    work.values.emplace_back(static_cast<int>(work.values.size()) + 1, params.Path(parameter));
  }
  RunInstallWork(run, work);
}

}  // namespace

// Key, value name and data reach the package only when they hold a variable reference; the
// package's row holds them as written otherwise.
void StatementWriteRegistry(ScriptRun& run) {
  const InstallParams params(run);
  InstallWork work{.action = "Write Registry"};
  for (int number = 1; number <= 3; ++number) {
    const int parameter = number + 2;
    if (params.Raw(parameter).find('$') == std::string::npos) continue;
    work.values.emplace_back(number, params.Path(parameter));
  }
  RunInstallWork(run, work);
}

void StatementCreateFolder(ScriptRun& run) { RunWithPathValues(run, "Create Folder", {1}); }

void StatementCopyMoveLocalFiles(ScriptRun& run) {
  RunWithPathValues(run, "Copy/Move Local Files", {1, 3});
}

void StatementDeleteFiles(ScriptRun& run) { RunWithPathValues(run, "Delete Files", {1}); }

void StatementEditIniFile(ScriptRun& run) { RunWithPathValues(run, "Edit INI File", {1, 4, 5, 6}); }

void StatementControlService(ScriptRun& run) {
  const InstallParams params(run);
  const std::string name = params.LocalizedPath(1, 1);
  RunInstallWork(
      run,
      {.action = "Control Service", .head = {name}, .values = {{1, name}, {2, params.Path(2)}}});
}

void StatementSetEnvironment(ScriptRun& run) {
  const InstallParams params(run);
  RunInstallWork(
      run,
      {.action = "Set Environment", .values = {{1, params.Path(2)}}, .without_redirection = true});
}

void StatementCreateOdbcDsn(ScriptRun& run) { RunWithPathValues(run, "Create ODBC DSN", {}); }

}  // namespace qex
