/*
 * Drives Windows Installer through msi.dll functions that are looked up when a method needs them,
 * so a function that cannot be found becomes an ordinary failure result. Win32Installer passes its
 * strings on as C strings and mostly hands the function's own code back unchanged. OpenPackage
 * instead wraps the handle it gets in a session object, which closes it on destruction. A
 * user-interface handler is stored in the installer, and msi.dll keeps a raw pointer to it between
 * calls.
 */
#include "platform/win32/win32_installer.h"

#include <windows.h>

#include "platform/win32/buffer_text.h"
#include "platform/win32/installer_registration.h"

namespace platform {
namespace {

// Returned when a function cannot be looked up, so that callers testing for nonzero see a failure.
constexpr uint32_t kFunctionFailed = 1627;  // ERROR_FUNCTION_FAILED

// msi.dll's external user-interface callback: the context is the handler set last.
int WINAPI ExternalUiCallback(LPVOID context, UINT message_type, LPCSTR message) {
  const auto* handler = static_cast<const InstallerUiHandler*>(context);
  // Zero tells Windows Installer that the message was not handled, which leaves it to the internal
  // user interface.
  if (handler == nullptr || !*handler) return 0;
  // The handler takes a std::string, which must not be built from a null pointer.
  return (*handler)(message_type, message != nullptr ? message : "");
}

using MsiHandle = unsigned long;

class Win32InstallerSession : public InstallerSession {
 public:
  Win32InstallerSession(LazyLibrary& msi, MsiHandle handle) : msi_(msi), handle_(handle) {}
  ~Win32InstallerSession() override {
    using MsiCloseHandle = UINT(WINAPI*)(MsiHandle);
    if (auto close = msi_.Get<MsiCloseHandle>("MsiCloseHandle")) close(handle_);
  }
  uint32_t SetProperty(const std::string& name, const std::string& value) override {
    using MsiSetProperty = UINT(WINAPI*)(MsiHandle, LPCSTR, LPCSTR);
    auto set = msi_.Get<MsiSetProperty>("MsiSetPropertyA");
    return set == nullptr ? kFunctionFailed : set(handle_, name.c_str(), value.c_str());
  }
  uint32_t DoAction(const std::string& action) override {
    using MsiDoAction = UINT(WINAPI*)(MsiHandle, LPCSTR);
    auto run = msi_.Get<MsiDoAction>("MsiDoActionA");
    return run == nullptr ? kFunctionFailed : run(handle_, action.c_str());
  }
  // A mode that is off and a function that is missing both read as false.
  bool Mode(int run_mode) override {
    using MsiGetMode = BOOL(WINAPI*)(MsiHandle, int);
    auto get = msi_.Get<MsiGetMode>("MsiGetMode");
    return get != nullptr && get(handle_, run_mode) != FALSE;
  }

 private:
  // Borrowed from the Win32Installer that opened the package, which must outlive the session.
  LazyLibrary& msi_;
  MsiHandle handle_;
};

}  // namespace

int Win32Installer::QueryProductState(const std::string& product_code) {
  // Answers from the registration check before msi_ is touched, so asking about an unregistered
  // product does not load the library.
  if (!MayBeKnownToInstaller(product_code)) return kInstallStateUnknown;
  using MsiQueryProductState = INT(WINAPI*)(LPCSTR);
  auto query = msi_.Get<MsiQueryProductState>("MsiQueryProductStateA");
  if (query == nullptr) return kInstallStateUnknown;
  return query(product_code.c_str());
}

std::optional<std::string> Win32Installer::ProductInfo(const std::string& product_code,
                                                       const std::string& property) {
  using MsiGetProductInfo = UINT(WINAPI*)(LPCSTR, LPCSTR, LPSTR, LPDWORD);
  auto get_info = msi_.Get<MsiGetProductInfo>("MsiGetProductInfoA");
  if (get_info == nullptr) return std::nullopt;
  std::string value(MAX_PATH, '\0');
  DWORD size = static_cast<DWORD>(value.size());
  UINT result = get_info(product_code.c_str(), property.c_str(), value.data(), &size);
  // The reported size leaves out the terminating null, but the size passed in must count it. A
  // value of 300 characters fails at 260 and reports 300; ++size makes both the buffer and the
  // limit 301.
  if (result == ERROR_MORE_DATA) {
    value.assign(++size, '\0');
    result = get_info(product_code.c_str(), property.c_str(), value.data(), &size);
  }
  if (result != ERROR_SUCCESS) return std::nullopt;
  return BufferText(value.data(), size, value.size());
}

uint32_t Win32Installer::EnableLog(uint32_t mode, const std::string& path, uint32_t attributes) {
  using MsiEnableLog = UINT(WINAPI*)(DWORD, LPCSTR, DWORD);
  auto enable = msi_.Get<MsiEnableLog>("MsiEnableLogA");
  return enable == nullptr ? kFunctionFailed : enable(mode, path.c_str(), attributes);
}

int Win32Installer::SetInternalUi(int level) {
  using MsiSetInternalUI = INT(WINAPI*)(INT, HWND*);
  auto set = msi_.Get<MsiSetInternalUI>("MsiSetInternalUI");
  // The result is the level in force before the call. The null window pointer leaves the owner
  // window as it was.
  return set == nullptr ? 0 : set(level, nullptr);
}

void Win32Installer::SetExternalUi(InstallerUiHandler handler, uint32_t filter) {
  using Callback = INT(WINAPI*)(LPVOID, UINT, LPCSTR);
  using MsiSetExternalUI = Callback(WINAPI*)(Callback, DWORD, LPVOID);
  auto set = msi_.Get<MsiSetExternalUI>("MsiSetExternalUIA");
  if (set == nullptr) return;
  // Unregisters before dropping the handler, so msi.dll is not left with a callback whose handler
  // is already gone.
  if (!handler) {
    set(nullptr, 0, nullptr);
    handler_ = nullptr;
    return;
  }
  // Stored before it is registered, so the first message already finds it. The context is the
  // address of the member, which must stay valid as long as the callback is registered.
  handler_ = std::move(handler);
  set(ExternalUiCallback, filter, &handler_);
}

uint32_t Win32Installer::InstallProduct(const std::string& package,
                                        const std::string& command_line) {
  using MsiInstallProduct = UINT(WINAPI*)(LPCSTR, LPCSTR);
  auto install = msi_.Get<MsiInstallProduct>("MsiInstallProductA");
  return install == nullptr ? kFunctionFailed : install(package.c_str(), command_line.c_str());
}

uint32_t Win32Installer::ApplyPatch(const std::string& patch, const std::string& command_line) {
  using MsiApplyPatch = UINT(WINAPI*)(LPCSTR, LPCSTR, INT, LPCSTR);
  constexpr INT kInstallTypeDefault = 0;
  auto apply = msi_.Get<MsiApplyPatch>("MsiApplyPatchA");
  // With no installation package named and the default type, Windows Installer looks for the
  // installed products the patch applies to.
  return apply == nullptr
             ? kFunctionFailed
             : apply(patch.c_str(), nullptr, kInstallTypeDefault, command_line.c_str());
}

uint32_t Win32Installer::AddSource(const std::string& product_code, const std::string& user,
                                   const std::string& source) {
  using MsiSourceListAddSource = UINT(WINAPI*)(LPCSTR, LPCSTR, DWORD, LPCSTR);
  auto add = msi_.Get<MsiSourceListAddSource>("MsiSourceListAddSourceA");
  if (add == nullptr) return kFunctionFailed;
  // An empty user becomes null, which stands for a per-machine installation.
  return add(product_code.c_str(), user.empty() ? nullptr : user.c_str(), 0, source.c_str());
}

std::unique_ptr<InstallerSession> Win32Installer::OpenPackage(const std::string& package) {
  using MsiOpenPackage = UINT(WINAPI*)(LPCSTR, MsiHandle*);
  auto open = msi_.Get<MsiOpenPackage>("MsiOpenPackageA");
  MsiHandle handle = 0;
  // The error code is not passed on: a missing function and a failed open both give nullptr.
  if (open == nullptr || open(package.c_str(), &handle) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32InstallerSession>(msi_, handle);
}

}  // namespace platform
