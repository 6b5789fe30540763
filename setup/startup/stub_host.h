#pragma once

#include <string>

namespace qex {

// What the start-up of the setup program asks of the parts around it: the archive library, the
// dialog runtime and the executor. The program entry hands the real one; tests a recording one.
class StubHost {
 public:
  virtual ~StubHost() = default;

  // Extracts every entry of the archive into the folder (no password, no file list). False
  // with the library's error text on failure.
  virtual bool ExtractArchive(const std::string& archive, const std::string& folder,
                              std::string& error_text) = 0;
  // Prepares the dialog runtime for the dialog definitions in the support folder.
  virtual void InitDialogs(const std::string& support_folder) = 0;
  // Loads the dialog definition `file` under `key` (the statement index in decimal).
  virtual void LoadDialog(const std::string& key, const std::string& file) = 0;
  // Runs the script: the prologue, the statement loop and the run's end.
  virtual void RunScript(const std::string& msi_path) = 0;
};

}  // namespace qex
