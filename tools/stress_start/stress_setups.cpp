#include "tools/stress_start/stress_setups.h"

#include <windows.h>

#include <optional>
#include <stdexcept>

#include "platform/win32/handle.h"
#include "platform/win32/testing/win32_test_support.h"
#include "tools/packer/setup_source.h"

namespace qex::stress {
namespace {

// A round that takes longer than this has a hanging setup.
constexpr DWORD kRoundMilliseconds = 300000;
// Lines of a failed run's debug log shown.
constexpr size_t kLogTailLines = 5;
// Lines of one block of the message table.
constexpr int kLanguageFileLines = 126;
// Starts tried for one setup: under load Wine now and then fails to start a process (error
// 1359) that starts on the next try.
constexpr int kStartTries = 10;

void MakeFolder(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    throw std::runtime_error("cannot make " + path);
  }
}

// The package of setup i: codes of its own, and a script that only ends with its exit code.
std::string PackageSource(int i) {
  char digits[13];
  wsprintfA(digits, "%012d", i);
  return std::string("[product]\ncode = {11111111-2222-3333-4444-") + digits +
         "}\ntitle = Stress " + std::to_string(i) + "\npackage code = {AAAAAAAA-2222-3333-4444-" +
         digits + "}\nversion = 1.0\nlanguage = English\n\n[statements]\n" +
         "Terminate with Exit Code\n  |" + std::to_string(kFirstExitCode + i) + "\n";
}

void Remove(const std::string& path) {
  if (platform::IsFolder(path)) {
    platform::RemoveFolderTree(path);
  } else {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }
}

// The last lines of a debug log, joined by " | ": what a failed run got to.
std::string LogTail(const std::string& path) {
  const std::optional<std::vector<std::string>> lines = platform::Utf16TextLines(path);
  if (!lines) return "no debug log";
  if (lines->empty()) return "empty debug log";
  std::string tail = "debug log ends:";
  const size_t from = lines->size() > kLogTailLines ? lines->size() - kLogTailLines : 0;
  for (size_t i = from; i < lines->size(); ++i) {
    tail += (i == from ? " " : " | ") + (*lines)[i];
  }
  return tail;
}

}  // namespace

StressSetups::StressSetups(const std::string& work, const std::string& programs, int count)
    : setups_(work + "setups\\"),
      temp_(work + "tmp\\"),
      logs_(work + "logs\\"),
      failed_(work + "failed\\"),
      count_(count) {
  platform::RemoveFolderTree(work);
  MakeFolder(work.substr(0, work.size() - 1));
  for (const std::string& folder : {setups_, temp_, logs_, failed_}) MakeFolder(folder);
  const std::string program = platform::ReadFixtureFile(programs + "qexstub.exe");
  const std::string archive = platform::ReadFixtureFile(programs + "stress_start.res");
  // The archive library with a language file after its image, as a translated setup carries
  // it: each run copies it to a temporary file of its own and reads it.
  std::string language;
  for (int line = 1; line <= kLanguageFileLines; ++line) {
    language += "Stress message " + std::to_string(line) + "\r\n";
  }
  platform::WriteFixtureFile(setups_ + "qex.lib",
                             platform::ReadFixtureFile(programs + "qex.lib") + language);
  for (int i = 1; i <= count; ++i) {
    const std::string name = setups_ + "setup" + std::to_string(i);
    platform::WriteFixtureFile(name + ".exe",
                               program + packer::PackSetupSource(PackageSource(i), "stress.qxs"));
    platform::WriteFixtureFile(name + ".res", archive);
  }
  // Every run takes its temporary folder from TMP.
  SetEnvironmentVariableA("TMP", temp_.c_str());
  SetEnvironmentVariableA("TEMP", temp_.c_str());
}

std::vector<std::string> StressSetups::RunRound(int round) {
  std::vector<std::string> problems;
  for (const std::string& name : platform::FolderNames(logs_)) Remove(logs_ + name);
  // Started suspended and let go together, so that the start-ups overlap as much as they can.
  std::vector<platform::Handle> processes;
  std::vector<platform::Handle> threads;
  for (int i = 1; i <= count_; ++i) {
    const std::string setup = "setup" + std::to_string(i);
    std::string command = "\"" + setups_ + setup + ".exe\" /s /l=" + logs_ + setup + ".log";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    bool started = false;
    DWORD error = 0;
    for (int attempt = 1; attempt <= kStartTries && !started; ++attempt) {
      started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                               nullptr, setups_.c_str(), &startup, &process);
      if (!started) {
        error = GetLastError();
        ++start_retries_;
      }
    }
    if (!started) {
      problems.push_back(setup + ": not started (error " + std::to_string(error) + ")");
      processes.emplace_back();
      threads.emplace_back();
      continue;
    }
    processes.emplace_back(process.hProcess);
    threads.emplace_back(process.hThread);
  }
  for (const platform::Handle& thread : threads) {
    if (thread.valid()) ResumeThread(thread.get());
  }
  const ULONGLONG deadline = GetTickCount64() + kRoundMilliseconds;
  for (int i = 1; i <= count_; ++i) {
    const platform::Handle& process = processes[i - 1];
    if (!process.valid()) continue;
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process.get(), left) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.get(), &code);
    } else {
      TerminateProcess(process.get(), code);
      WaitForSingleObject(process.get(), 10000);
    }
    const unsigned long expected = kFirstExitCode + i;
    if (code == expected) continue;
    const std::string setup = "setup" + std::to_string(i);
    const std::string log = logs_ + setup + ".log";
    problems.push_back(
        setup + ": exit code " +
        (code == STILL_ACTIVE ? std::string("none (still running, ended)") : std::to_string(code)) +
        ", not " + std::to_string(expected) + "; " + LogTail(log));
    const std::string kept = failed_ + "round" + std::to_string(round) + "-" + setup + ".log";
    if (!MoveFileA(log.c_str(), kept.c_str())) {
      const DWORD error = GetLastError();
      // A run that got no debug log has none to keep.
      if (error != ERROR_FILE_NOT_FOUND) {
        problems.back() += "; its debug log not kept (error " + std::to_string(error) + ")";
      }
    }
  }
  for (const std::string& name : platform::FolderNames(temp_)) {
    problems.push_back("left in the temporary folder: " + name);
    Remove(temp_ + name);
  }
  return problems;
}

}  // namespace qex::stress
