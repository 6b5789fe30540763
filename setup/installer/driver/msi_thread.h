#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/installer/driver/installer_messages.h"
#include "setup/installer/driver/installer_results.h"
#include "setup/installer/driver/package_edit_calls.h"
#include "setup/run/installer_host.h"

namespace qex {

// The run parameters of one transaction, what the worker derives from them and its outcome.
struct MsiRunState {
  InstallerRunParams Params;
  // The run installs or advertises (else it removes); it advertises.
  bool InstallMode = false;
  bool AdvertiseMode = false;
  // The package's folder (short form when it has one) with trailing backslash; the data
  // folder's parent without its drive; the two as the installer's source list.
  std::string MsiFolder;
  std::string MediaPath;
  std::string SourceList;
  bool QuoteMsiFolder = false;
  bool QuoteDataFolder = false;
  // The queued properties that hold secrets, taken from the queue when it is written into the
  // package: the transaction sets them, the package never holds them.
  std::vector<std::pair<std::string, std::string>> SecretProperties;
  InstallerOutcome Outcome;
};

// The installer worker's body: edits the package, writes the property exchange file and the
// run's header into the debug log, runs the transaction with the external handler and leaves
// the outcome in `run`. `busy_pause` waits between two tries of a busy installer.
class TMSIThread {
 public:
  TMSIThread(RunContext& ctx, WorkerControl& control, PackageEditCalls& edits,
             InstallerUiState& ui_state, MsiRunState& run, std::function<void()> busy_pause)
      : ctx_(ctx),
        control_(control),
        edits_(edits),
        ui_state_(ui_state),
        run_(run),
        busy_pause_(std::move(busy_pause)) {}

  void Execute();

 private:
  void PrepareFolders();
  std::string ExchangeText();
  void WriteRunHeader();
  void Transaction(bool installed);
  void RemoveWithSession();
  // The taskbar pins of the previous run (`previous`) or of this run, made or removed on the
  // main thread.
  // The pin steps around the transaction, on the main thread: A takes the previous run's pins
  // away (keeping those this run makes again), B makes this run's pins, C makes the previous
  // run's pins again.
  enum class PinStepKind { kA, kB, kC };
  void PinStep(PinStepKind step);
  uint32_t UnlessBusy(const std::function<uint32_t()>& call);
  bool IsPatch() const { return run_.Params.IsPatch; }
  bool IsRemoval() const { return !run_.Params.IsPatch && !run_.InstallMode; }

  RunContext& ctx_;
  WorkerControl& control_;
  PackageEditCalls& edits_;
  InstallerUiState& ui_state_;
  MsiRunState& run_;
  std::function<void()> busy_pause_;
};

// Sets Quib_thFinished to "TRUE": the worker's last step, made on the main thread.
void MarkInstallerFinished(TVariableManager& store);

// The advertisement marker: false for an advertising run; else whether the folder "__ad" lies
// in the package's engine cache folder (for ALLUSERS).
bool HasAdvertiseMarker(RunContext& ctx, bool advertise);

// "<domain>\<user>" of the process token's user; the user name alone on Windows 9x; empty on
// any failure.
std::string GetCurrentUserAccount(platform::SystemInfo& info);

}  // namespace qex
