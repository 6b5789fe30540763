/*
 * Unpacks the Games Explorer library from the setup program and calls its install and uninstall
 * exports. The library path in the run context links the two halves: extraction sets it, and each
 * later call reads it, so extraction has to come first. Both public calls go through one routine,
 * which runs the platform call on a short-lived thread, waits for it and logs the outcome.
 */
#include "setup/integration/games_explorer/games_explorer.h"

#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "setup/text/path_texts.h"

namespace qex {
namespace {

constexpr char kGameUXResource[] = "GAMEUX";
constexpr char kGameUXFileName[] = "gameux.dll";

enum class GameUXOperation { kInstall, kUninstall };

// The Games Explorer worker (TGameUX): one call of the library with the parameters given,
// started and joined at once. It reports no progress, has no watchdog and ignores a cancel: the
// caller does not handle window messages while it waits.
class TGameUX {
 public:
  TGameUX(platform::GamesExplorer& games_explorer, GameUXOperation operation, std::string library,
          std::string definition, std::string install_folder, int32_t scope)
      : games_explorer_(games_explorer),
        operation_(operation),
        library_(std::move(library)),
        definition_(std::move(definition)),
        install_folder_(std::move(install_folder)),
        scope_(scope) {}

  // Runs on the worker thread. An empty answer from the platform becomes kGameUXUnavailable, while
  // a present one, negative codes included, is kept as it is.
  void Execute() {
    const std::optional<int32_t> answer =
        operation_ == GameUXOperation::kInstall
            ? games_explorer_.Install(library_, definition_, install_folder_, scope_)
            : games_explorer_.Uninstall(library_, definition_);
    result_ = answer.value_or(kGameUXUnavailable);
  }
  int32_t Result() const { return result_; }

 private:
  // Held by reference, so the platform object must outlive the worker; the texts are the worker's
  // own copies.
  platform::GamesExplorer& games_explorer_;
  GameUXOperation operation_;
  std::string library_;
  std::string definition_;
  std::string install_folder_;
  int32_t scope_;
  int32_t result_ = kGameUXUnavailable;
};

// Used for log lines only; the platform call is chosen separately in Execute, so a new operation
// has to be added in both places.
const char* GameUXExportName(GameUXOperation operation) {
  return operation == GameUXOperation::kInstall ? "GameExplorerInstallA" : "GameExplorerUninstallA";
}

int32_t RunGameUX(RunContext& ctx, GameUXOperation operation, const std::string& definition,
                  const std::string& install_folder, int32_t scope) {
  const std::string& library = ctx.GamesExplorer.GameUXLibraryPath;
  const char* export_name = GameUXExportName(operation);
  // An empty path means extraction was not attempted in this run; no thread is started.
  if (library.empty()) {
    ctx.Log.Write(std::string("Games Explorer: no library has been written for ") + export_name +
                  " \"" + definition + "\"");
    return kGameUXUnavailable;
  }
  TGameUX worker(*ctx.seams.games_explorer, operation, library, definition, install_folder, scope);
  // The lambda refers to the worker on this stack frame, so the join must come before the function
  // returns. Joining also makes the result readable without a lock, and a thread destroyed
  // unjoined would end the process.
  std::thread thread([&worker] { worker.Execute(); });
  thread.join();
  const int32_t result = worker.Result();
  if (result == kGameUXUnavailable) {
    ctx.Log.Write("Games Explorer: the library " + library + " does not load or has no " +
                  export_name + " (\"" + definition + "\")");
  } else {
    ctx.Log.Write(std::string("Games Explorer: ") + export_name + " \"" + definition +
                  "\" answered " + std::to_string(result));
  }
  return result;
}

}  // namespace

bool ExtractGameUXHelper(RunContext& ctx, const std::string& folder) {
  // The path doubles as the once-per-run mark. It is set before the resource is looked up, so a
  // failed extraction is not retried; later calls then pass the path on and report a library that
  // does not load.
  if (!ctx.GamesExplorer.GameUXLibraryPath.empty()) return false;
  ctx.GamesExplorer.GameUXLibraryPath = AddBackslash(folder) + kGameUXFileName;
  const std::optional<std::string> library = ctx.seams.games_explorer->HelperResource();
  if (!library) {
    ctx.Log.Write(std::string("Games Explorer: the setup program carries no resource ") +
                  kGameUXResource + ": " + ctx.GamesExplorer.GameUXLibraryPath + " is not written");
    return false;
  }
  if (!ctx.seams.file_system->WriteFile(ctx.GamesExplorer.GameUXLibraryPath, *library)) {
    ctx.Log.Write("Games Explorer: unable to write " + ctx.GamesExplorer.GameUXLibraryPath);
    return false;
  }
  return true;
}

int32_t AddToGamesExplorer(RunContext& ctx, const std::string& definition_path,
                           const std::string& install_folder, int32_t scope) {
  return RunGameUX(ctx, GameUXOperation::kInstall, definition_path, install_folder, scope);
}

int32_t RemoveFromGamesExplorer(RunContext& ctx, const std::string& definition_path) {
  // The empty folder and zero scope only fill the shared signature; Execute does not pass them to
  // Uninstall.
  return RunGameUX(ctx, GameUXOperation::kUninstall, definition_path, "", 0);
}

}  // namespace qex
