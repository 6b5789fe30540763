#pragma once

#include <string>
#include <vector>

#include "platform/win32/testing/win32_test_support.h"
#include "tools/packer/pe_resources.h"

namespace qex::e2e {

// A setup folder made for one test: setup.exe (the real setup program with a script appended),
// the archive library beside it, a resource archive, and a temporary folder of its own that the
// setup's runs use. A test that gives its program settings of its own (Wine's per-program
// settings are found by the program's file name) names the program instead of "setup".
class SetupFolder {
 public:
  explicit SetupFolder(const char* name, std::string program = "setup");

  // setup.exe: the setup program with the compiled script of `source` appended; without a
  // source the bare program.
  void Pack(const std::string& source);
  // The same with data resources added to the program first (the packer's option).
  void Pack(const std::string& source, const std::vector<packer::DataResource>& resources);
  void Pack();
  // Copies a resource archive made for these tests (good.res, corrupt.res, wizard.res) to
  // setup.res (the program's name with .res).
  void AddResource(const char* archive);

  // Starts setup.exe with the arguments (after /s, unless `silent` is false, and /l=<log>); the
  // process handle. `creation_flags` go to CreateProcess (DEBUG_ONLY_THIS_PROCESS: this thread
  // debugs it).
  void* Start(const std::string& arguments, bool silent = true,
              unsigned long creation_flags = 0) const;
  // Runs setup.exe and returns its exit code.
  unsigned long Run(const std::string& arguments = "") const;
  // Waits up to `milliseconds` (two minutes unless given) for the process and answers its exit
  // code; a process still running then is ended and answers STILL_ACTIVE.
  static unsigned long Wait(void* process, unsigned long milliseconds = 120000);

  // The lines of the debug log written by the last run.
  std::vector<std::string> LogLines() const;
  // Names in the setup's temporary folder.
  std::vector<std::string> TempEntries() const;
  const std::string& temp() const { return temp_; }
  const std::string& path() const { return folder_.path(); }

 private:
  platform::TempFolder folder_;
  std::string temp_;
  std::string program_;
};

// The window caption of a wizard page of the test setups.
inline std::string WizardPage(const char* caption) {
  return std::string(caption) + " - Kestrova Wizard";
}

}  // namespace qex::e2e
