#include <optional>
#include <string>

#include "platform/archive_library.h"
#include "platform/program_launcher.h"
#include "setup/debug_log/debug_log.h"
#include "setup/script/stub_size.h"
#include "setup/statements/programs/program_handlers.h"
#include "setup/system/file_checks.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kLightModeSource[] = "Run Light Mode Setup Action";

// The light-mode package turned into a setup program for one run: this setup's program image
// followed by the package, under the package's name, with the package kept as <package>.nox
// and the archive library beside it. Everything is put back when the run is over; an archive
// library that was there before is neither replaced nor removed.
class LightModeSetup {
 public:
  LightModeSetup(RunContext& ctx, std::string package)
      : ctx_(ctx), fs_(*ctx.seams.file_system), package_(std::move(package)) {}
  LightModeSetup(const LightModeSetup&) = delete;
  LightModeSetup& operator=(const LightModeSetup&) = delete;
  ~LightModeSetup() { Restore(); }

  // False (with the reason in the debug log) when the setup program cannot be built.
  bool Build() {
    const std::string exe = ctx_.seams.processes->ModuleFileName(nullptr);
    std::optional<std::string> image = fs_.ReadFile(exe);
    std::optional<uint32_t> image_size;
    if (image) image_size = GetStubSize(*image);
    if (!image_size || *image_size > image->size()) return Fail("cannot read " + exe);
    image->resize(*image_size);
    const std::optional<std::string> package_bytes = fs_.ReadFile(package_);
    if (!package_bytes) return Fail("cannot read " + package_);
    const std::string built = package_ + ".to";
    if (!fs_.WriteFile(built, *image + *package_bytes)) {
      fs_.RemoveFile(built);
      return Fail("cannot write " + built);
    }
    if (!fs_.MoveFileReplacing(package_, package_ + ".nox")) {
      fs_.RemoveFile(built);
      return Fail("cannot rename " + package_);
    }
    package_moved_ = true;
    if (!fs_.MoveFileReplacing(built, package_)) {
      fs_.RemoveFile(built);
      return Fail("cannot rename " + built);
    }
    built_ = true;
    CopyArchiveLibrary();
    return true;
  }

 private:
  bool Fail(const std::string& reason) {
    ctx_.Log.Write("Run Light Mode Setup: " + reason);
    return false;
  }

  void CopyArchiveLibrary() {
    const std::string source = ctx_.ExeFolder + platform::kArchiveLibraryName;
    const std::string target =
        AddBackslash(ExtractFilePath(package_)) + platform::kArchiveLibraryName;
    if (FileExistsAnsi(*ctx_.seams.file_system, target)) return;
    const std::optional<std::string> bytes = fs_.ReadFile(source);
    if (bytes && fs_.WriteFile(target, *bytes)) {
      library_copy_ = target;
    } else {
      ctx_.Log.Write("Run Light Mode Setup: cannot copy " + source + " to " + target);
    }
  }

  void Restore() {
    if (!library_copy_.empty()) fs_.RemoveFile(library_copy_);
    if (built_) fs_.RemoveFile(package_);
    if (package_moved_ && !fs_.MoveFileReplacing(package_ + ".nox", package_)) {
      ctx_.Log.Write("Run Light Mode Setup: cannot rename " + package_ + ".nox back");
    }
  }

  RunContext& ctx_;
  platform::FileSystem& fs_;
  std::string package_;
  bool package_moved_ = false;
  bool built_ = false;
  std::string library_copy_;
};

}  // namespace

void StatementRunLightModeSetup(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  Wow64RedirectionOff redirection(ctx);
  RunAppParams params;
  params.Program = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  params.Parameters = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(3)));
  params.Wait = TextToBool(run.Param(4));
  // The built setup is a program the user is meant to see.
  params.Hidden = false;
  LaunchEnd end;
  {
    LightModeSetup setup(ctx, params.Program);
    if (!setup.Build()) {
      WriteResultVariable(ctx, run.Param(2), Int64ToText(platform::kLaunchFailed),
                          kLightModeSource);
      return;
    }
    end = run.host.Programs().RunApp(params, "Cancel at Light-Mode Time");
  }
  if (end.stop_run) {
    run.ended = true;
    return;
  }
  WriteResultVariable(ctx, run.Param(2), Int64ToText(end.exit_code), kLightModeSource);
}

}  // namespace qex
