#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Installation states of a product, as Windows Installer reports them.
inline constexpr int kInstallStateUnknown = -1;
inline constexpr int kInstallStateDefault = 5;

// Windows Installer's answer to a message: the button of the box it asked for, or 0 (not
// handled), 1 (OK) or 2 (cancel the run).
using InstallerUiHandler = std::function<int(uint32_t message_type, const std::string& message)>;

// One package opened as an installer session (MsiOpenPackage); closed when destroyed.
class InstallerSession {
 public:
  virtual ~InstallerSession() = default;
  virtual uint32_t SetProperty(const std::string& name, const std::string& value) = 0;
  // Runs one action (or a sequence such as "INSTALL"); the installer's result code.
  virtual uint32_t DoAction(const std::string& action) = 0;
  // One of the session's run modes (MSIRUNMODE_...).
  virtual bool Mode(int run_mode) = 0;
};

// Windows Installer's knowledge of installed products. Product codes are GUIDs in registry form
// with braces.
class Installer {
 public:
  virtual ~Installer() = default;

  // The product's installation state; kInstallStateUnknown when it is not known or Windows
  // Installer cannot be asked.
  virtual int QueryProductState(const std::string& product_code) = 0;
  // A property of an installed product ("PackageCode", ...); nullopt on any error.
  virtual std::optional<std::string> ProductInfo(const std::string& product_code,
                                                 const std::string& property) = 0;

  // The transactions. Each returns the installer's result code (0 success, 3010 and 1641
  // success with a restart, else a Windows error code); 1627 (function failed) when Windows
  // Installer cannot be reached.

  // Logs the next transactions of this process into `path` (MsiEnableLog).
  virtual uint32_t EnableLog(uint32_t mode, const std::string& path, uint32_t attributes) = 0;
  // The user-interface level of the installer's own dialogs, without owner window.
  virtual int SetInternalUi(int level) = 0;
  // Hands the messages of `filter` to `handler` on the thread that runs the transaction; an
  // empty handler takes the previous one away.
  virtual void SetExternalUi(InstallerUiHandler handler, uint32_t filter) = 0;
  virtual uint32_t InstallProduct(const std::string& package, const std::string& command_line) = 0;
  // Applies a patch to the products it targets (no installed package named, default type).
  virtual uint32_t ApplyPatch(const std::string& patch, const std::string& command_line) = 0;
  // Adds a network source of the product, for `user` (empty: per-machine or the current user).
  virtual uint32_t AddSource(const std::string& product_code, const std::string& user,
                             const std::string& source) = 0;
  // Opens the package as a session; nullptr on failure.
  virtual std::unique_ptr<InstallerSession> OpenPackage(const std::string& package) = 0;
};

}  // namespace platform
