/*
 * Builds a self-contained folder around a copy of the setup program and runs it there. The
 * constructor prepares the temporary folder and the library, Pack writes the program, and
 * AddResource puts the archive beside it under the program's name. Start launches the result with
 * its log and temporary files directed into that folder, and hands the process handle to the
 * caller, who passes it to Wait. LogLines and TempEntries then show what the run left behind. Pack
 * has to come before Start, while AddResource may be left out to test a missing archive.
 */
#include "tests/e2e/setup_folder.h"

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <utility>

#include "tools/packer/setup_source.h"

namespace qex::e2e {
namespace {

// The folder of this test program, where the programs under test were copied.
std::string OwnFolder() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string own(path, length);
  return own.substr(0, own.find_last_of('\\') + 1);
}

// Sets an environment variable of this process for as long as it lives (for the children started
// meanwhile), then restores it.
class EnvironmentOverride {
 public:
  // The name is kept as a pointer, so it must outlive the object; the uses here pass literals. The
  // change affects the whole process.
  EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
    char old[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(name, old, MAX_PATH);
    had_ = length > 0 && length < MAX_PATH;
    if (had_) old_.assign(old, length);
    SetEnvironmentVariableA(name, value.c_str());
  }
  // A null value removes the variable, which undoes the override when none was set before.
  ~EnvironmentOverride() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace

// temp_ is built from folder_.path(), so folder_ must stay declared before temp_ in the class.
SetupFolder::SetupFolder(const char* name, std::string program)
    : folder_(name), temp_(folder_.path() + "tmp\\"), program_(std::move(program)) {
  CreateDirectoryA(temp_.c_str(), nullptr);
  platform::WriteFixtureFile(path() + "qex.lib",
                             platform::ReadFixtureFile(OwnFolder() + QEX_ARCHIVE_DLL));
}

void SetupFolder::Pack(const std::string& source) {
  platform::WriteFixtureFile(path() + program_ + ".exe",
                             platform::ReadFixtureFile(OwnFolder() + QEX_STUB_EXE) +
                                 packer::PackSetupSource(source, "e2e.qxs"));
}

void SetupFolder::Pack(const std::string& source,
                       const std::vector<packer::DataResource>& resources) {
  // The resources are put into the program image before the script is appended, so the script
  // remains at the end of the file.
  std::string program = platform::ReadFixtureFile(OwnFolder() + QEX_STUB_EXE);
  packer::AddDataResources(program, resources);
  platform::WriteFixtureFile(path() + program_ + ".exe",
                             program + packer::PackSetupSource(source, "e2e.qxs"));
}

void SetupFolder::Pack() {
  platform::WriteFixtureFile(path() + program_ + ".exe",
                             platform::ReadFixtureFile(OwnFolder() + QEX_STUB_EXE));
}

void SetupFolder::AddResource(const char* archive) {
  platform::WriteFixtureFile(
      path() + program_ + ".res",
      platform::ReadFixtureFile(std::string(QEX_E2E_RESOURCES) + "\\" + archive));
}

void* SetupFolder::Start(const std::string& arguments, bool silent,
                         unsigned long creation_flags) const {
  // The child takes its temporary folder from TMP.
  EnvironmentOverride tmp("TMP", temp_);
  // Both overrides last until Start returns. The child receives its copy of the environment in
  // CreateProcessA, so restoring the variables afterwards does not affect it.
  EnvironmentOverride temp("TEMP", temp_);
  // With the default name and the argument TARGETDIR=C:\Given this gives "<path>setup.exe" /s
  // /l=<path>run.log TARGETDIR=C:\Given.
  std::string command =
      "\"" + path() + program_ + ".exe\"" + (silent ? " /s" : "") + " /l=" + path() + "run.log";
  if (!arguments.empty()) command += " " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, creation_flags, nullptr,
                      path().c_str(), &startup, &process)) {
    throw std::runtime_error("cannot start " + command + " (error " +
                             std::to_string(GetLastError()) + ")");
  }
  // The thread handle is not needed; the process handle now belongs to the caller, and Wait closes
  // it.
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Closes the handle in either case, so it must be called once per started process and the handle
// not used afterwards.
unsigned long SetupFolder::Wait(void* process, unsigned long milliseconds) {
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process, &code);
  } else {
    // A setup that hangs is ended, so that it does not keep Wine busy after the test; the test
    // sees STILL_ACTIVE.
    TerminateProcess(process, code);
    // Termination completes asynchronously; waiting up to ten seconds lets the process go before
    // the test continues with its folder.
    WaitForSingleObject(process, 10000);
  }
  CloseHandle(process);
  return code;
}

unsigned long SetupFolder::Run(const std::string& arguments) const {
  return Wait(Start(arguments));
}

std::vector<std::string> SetupFolder::LogLines() const {
  // A missing log throws instead of giving an empty list, so a test cannot mistake it for a run
  // that logged nothing.
  std::optional<std::vector<std::string>> lines = platform::Utf16TextLines(path() + "run.log");
  if (!lines) throw std::runtime_error("cannot read " + path() + "run.log");
  return *std::move(lines);
}

std::vector<std::string> SetupFolder::TempEntries() const { return platform::FolderNames(temp_); }

}  // namespace qex::e2e
