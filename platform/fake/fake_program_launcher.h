#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/program_launcher.h"

namespace platform {

// Launches recorded instead of made. Each answers the next scripted result (`exit_code` when
// none is left); a launch of a program that `runs_until_stopped` waits until its caller stops
// waiting and answers kStillActive, as a program that keeps running.
class FakeProgramLauncher : public ProgramLauncher {
 public:
  struct Launch {
    std::string kind;  // "shell", "desktop" or "user"
    std::string file;  // the file, or the command line
    std::string parameters;
    std::string folder;          // the folder handed in (shell launches)
    std::string current_folder;  // the process's current folder at the launch
    std::string domain, user, password, environment_block;
    bool show = true;
    int show_code = 0;
    bool wait = false;
  };

  int32_t ShellExecuteWait(const std::string& file, const std::string& parameters,
                           const std::string& folder, bool show, bool wait,
                           const KeepWaiting& keep_waiting) override {
    Launch launch;
    launch.kind = "shell";
    launch.file = file;
    launch.parameters = parameters;
    launch.folder = folder;
    launch.show = show;
    launch.wait = wait;
    return Record(std::move(launch), keep_waiting);
  }
  int32_t RunAsDesktopUser(const std::string& command_line, const std::string& environment_block,
                           bool wait, int show_code, const KeepWaiting& keep_waiting) override {
    Launch launch;
    launch.kind = "desktop";
    launch.file = command_line;
    launch.environment_block = environment_block;
    launch.wait = wait;
    launch.show_code = show_code;
    return Record(std::move(launch), keep_waiting);
  }
  int32_t RunAsUser(const std::string& domain, const std::string& user, const std::string& password,
                    const std::string& command_line, const std::string& environment_block,
                    bool wait, int show_code, const KeepWaiting& keep_waiting) override {
    Launch launch;
    launch.kind = "user";
    launch.file = command_line;
    launch.domain = domain;
    launch.user = user;
    launch.password = password;
    launch.environment_block = environment_block;
    launch.wait = wait;
    launch.show_code = show_code;
    return Record(std::move(launch), keep_waiting);
  }
  std::string CurrentFolder() override {
    std::lock_guard lock(mutex_);
    return current_folder;
  }
  bool SetCurrentFolder(const std::string& folder) override {
    std::lock_guard lock(mutex_);
    folder_changes.push_back(folder);
    if (!folder_change_works) return false;
    current_folder = folder;
    return true;
  }

  std::vector<Launch> Launches() {
    std::lock_guard lock(mutex_);
    return launches;
  }

  // Set by tests before the launch.
  std::deque<int32_t> results;
  int32_t exit_code = 0;
  bool runs_until_stopped = false;
  bool folder_change_works = true;
  std::string current_folder = "C:\\start";
  std::vector<std::string> folder_changes;
  // Waits that were ended by the caller.
  int stopped_waits = 0;

 private:
  int32_t Record(Launch launch, const KeepWaiting& keep_waiting) {
    bool block = false;
    int32_t result = exit_code;
    {
      std::lock_guard lock(mutex_);
      launch.current_folder = current_folder;
      launches.push_back(std::move(launch));
      block = runs_until_stopped;
      if (!results.empty()) {
        result = results.front();
        results.pop_front();
      }
    }
    if (!block) return result;
    while (keep_waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(mutex_);
    ++stopped_waits;
    return kStillActive;
  }

  std::mutex mutex_;
  std::vector<Launch> launches;
};

}  // namespace platform
