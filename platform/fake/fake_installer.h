/*
 * Plays the installer from data that a test fills in beforehand and logs the actions asked of it
 * in `calls`. Product queries read the maps and leave no trace in the log. InstallProduct,
 * ApplyPatch and a session's DoAction log themselves and then go through Transaction, which
 * replays the messages and picks the return code. Sessions write to the same log as their
 * installer, so the order across both can be checked.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/installer.h"

namespace platform {

// Installed products set up by the test: state and properties by product code. Transactions
// are recorded in `calls` as short texts ("InstallProduct <package> <command line>", ...); each
// hands `messages` to the external handler (answers in `answers`), then runs `during` when set,
// and returns the next code of `results` (0 when none is left).
class FakeInstaller : public Installer {
 public:
  int QueryProductState(const std::string& product_code) override {
    auto it = states.find(product_code);
    return it == states.end() ? kInstallStateUnknown : it->second;
  }
  std::optional<std::string> ProductInfo(const std::string& product_code,
                                         const std::string& property) override {
    auto it = properties.find({product_code, property});
    if (it == properties.end()) return std::nullopt;
    return it->second;
  }

  uint32_t EnableLog(uint32_t mode, const std::string& path, uint32_t attributes) override {
    calls.push_back("EnableLog " + std::to_string(mode) + " " + path + " " +
                    std::to_string(attributes));
    return 0;
  }
  int SetInternalUi(int level) override {
    calls.push_back("SetInternalUi " + std::to_string(level));
    return 0;
  }
  void SetExternalUi(InstallerUiHandler new_handler, uint32_t filter) override {
    // The text is built before the move below, since a moved-from handler can no longer tell
    // whether it was set. An empty handler is logged as "none" and turns message delivery off.
    calls.push_back(new_handler ? "SetExternalUi " + std::to_string(filter) : "SetExternalUi none");
    handler = std::move(new_handler);
  }
  uint32_t InstallProduct(const std::string& package, const std::string& command_line) override {
    // Logged before the transaction runs, so `during` already finds this entry in `calls`.
    calls.push_back("InstallProduct " + package + " " + command_line);
    return Transaction();
  }
  uint32_t ApplyPatch(const std::string& patch, const std::string& command_line) override {
    calls.push_back("ApplyPatch " + patch + " " + command_line);
    return Transaction();
  }
  uint32_t AddSource(const std::string& product_code, const std::string& user,
                     const std::string& source) override {
    // The brackets keep an empty user visible, as "[]".
    calls.push_back("AddSource " + product_code + " [" + user + "] " + source);
    return 0;
  }

  class Session : public InstallerSession {
   public:
    explicit Session(FakeInstaller& owner) : owner_(owner) {}
    // Logs the moment the session is released, which lets a test check that it is closed before a
    // later step.
    ~Session() override { owner_.calls.push_back("CloseSession"); }
    uint32_t SetProperty(const std::string& name, const std::string& value) override {
      owner_.calls.push_back("SetProperty " + name + "=" + value);
      return 0;
    }
    uint32_t DoAction(const std::string& action) override {
      owner_.calls.push_back("DoAction " + action);
      return owner_.Transaction();
    }
    bool Mode(int run_mode) override { return owner_.session_modes.contains(run_mode); }

   private:
    // The installer must outlive its sessions, as even their destructor writes to it.
    FakeInstaller& owner_;
  };
  std::unique_ptr<InstallerSession> OpenPackage(const std::string& package) override {
    calls.push_back("OpenPackage " + package);
    return std::make_unique<Session>(*this);
  }

  std::map<std::string, int> states;
  std::map<std::pair<std::string, std::string>, std::string> properties;

  std::vector<std::string> calls;
  InstallerUiHandler handler;
  // Not used up: each transaction replays the full list.
  std::vector<std::pair<uint32_t, std::string>> messages;
  // Grows by one entry for each message of each transaction and is not cleared here.
  std::vector<int> answers;
  std::function<void()> during;
  std::deque<uint32_t> results;
  std::set<int> session_modes;

 private:
  // With `results` holding 5 and 7, three transactions return 5, 7 and then 0.
  uint32_t Transaction() {
    for (const auto& [type, text] : messages) {
      // Without a handler 0 is noted, so answers still line up with messages.
      answers.push_back(handler ? handler(type, text) : 0);
    }
    // Runs before the code is picked, so it can still add a result for this very transaction.
    if (during) during();
    if (results.empty()) return 0;
    const uint32_t code = results.front();
    results.pop_front();
    return code;
  }
};

}  // namespace platform
