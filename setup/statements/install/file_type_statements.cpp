#include <string>
#include <vector>

#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/install_steps.h"

namespace qex {
namespace {

// The file type's five values for both paths: ProgId, program, type description, icon file and
// icon index.
InstallWork CreateFileTypeWork(const InstallParams& params) {
  InstallWork work{.action = "Create File Type",
                   .head = {params.LocalizedPath(1, 1), params.Path(2), params.LocalizedPath(3, 2),
                            params.Path(4), params.Path(5)}};
  for (size_t i = 0; i < work.head.size(); ++i) {
    work.values.emplace_back(static_cast<int>(i) + 1, work.head[i]);
  }
  return work;
}

}  // namespace

void StatementCreateFileType(ScriptRun& run) {
  RunInstallWork(run, CreateFileTypeWork(InstallParams(run)));
}

// On the installer path only the activation is queued and the package's ProgId is renamed to the
// one in the run language. The native engine, which has no advertisement, creates an ordinary
// file type.
void StatementAdvertisedFileType(ScriptRun& run) {
  const InstallParams params(run);
  InstallWork work = CreateFileTypeWork(params);
  work.values.clear();
  if (!RunInstallWork(run, work)) return;
  std::vector<std::string>& edits = run.ctx.Installer.ProgIdEdits;
  edits.insert(edits.end(), {params.Raw(1), params.Localized(1, 1), params.Localized(3, 2)});
}

}  // namespace qex
