#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qex {

// What the program runner (TRunApp) is given: the program, its arguments, whether it runs hidden
// and whether the run waits for its end.
struct RunAppParams {
  std::string Program;
  std::string Parameters;
  bool Hidden = false;
  bool Wait = false;
};

// What the account runner (TRunAs) is given. `User` "$QUIB_UAC$" starts the program as the
// desktop user; `Environment` holds one NAME=VALUE a line (empty: the setup's environment).
struct RunAsParams {
  std::string Program;
  std::string WorkFolder;
  std::string Parameters;
  int ShowCode = 0;
  std::string User;
  std::string Password;
  std::string Domain;
  std::string Environment;
  bool Wait = false;
};

// What the archive extractor (TDirectExtractMedia) is given: `Flag1` replaces existing files
// without asking; `AnswerFlag` answers "replace all" where the library asks.
struct DirectExtractParams {
  std::string Archive;
  std::string TargetFolder;
  std::string Password;
  bool Flag1 = false;
  bool AnswerFlag = false;
};

// What a file search is given: a folder and a file mask in one path ("C:\data\*.txt").
struct FindAllFilesParams {
  std::string Pattern;
  bool Recurse = false;
  bool IncludeFolders = false;
};

// How the wait for a worker ended. `stop_run`: the user cancelled and ABORTONERROR is set, so
// the script run ends (the results are not written).
struct LaunchEnd {
  // The program's exit code: -314 after a cancel request, -1 when the worker failed.
  int32_t exit_code = 0;
  bool stop_run = false;
};
struct ExtractEnd {
  // nullopt when the run gave up on the worker after a cancel: it left no result.
  std::optional<bool> success;
  std::string error_text;
  bool stop_run = false;
};
struct FindEnd {
  std::vector<std::string> found;
  bool stop_run = false;
};

// The workers of the program and archive statements, each run with the start-and-wait protocol
// (the dialog kept alive, a cancel request served, its outcome handled). The product runs them
// on worker threads; tests script them.
class ProgramWorkers {
 public:
  virtual ~ProgramWorkers() = default;

  // `cancel_source`: the ABORTEDONERROR tag of a cancel ("Cancel at Run-Program Time" or
  // "Cancel at Light-Mode Time").
  virtual LaunchEnd RunApp(const RunAppParams& params, const std::string& cancel_source) = 0;
  virtual LaunchEnd RunAs(const RunAsParams& params) = 0;
  virtual ExtractEnd DirectExtractMedia(const DirectExtractParams& params) = 0;
  virtual FindEnd FindAllFiles(const FindAllFilesParams& params) = 0;
  // The same listing on the calling thread, without progress or cancel.
  virtual std::vector<std::string> ListFilesAndFolders(const FindAllFilesParams& params) = 0;
};

}  // namespace qex
