/*
 * Registers and unregisters type libraries through oleaut32.dll, and COM servers by calling the
 * entry points that they export. Both public methods first open a RegistrationScope, which
 * initializes OLE and changes the current folder, and do their work inside it. Success is a plain
 * bool; the HRESULT behind a failure is not passed on.
 */
#include "platform/win32/win32_com_servers.h"

#include <ole2.h>
#include <windows.h>

#include "platform/win32/buffer_text.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/library_search.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// OLE initialized and the library's folder current while a registration runs; both undone.
class RegistrationScope {
 public:
  explicit RegistrationScope(const std::string& file) {
    // Success includes the case where OLE was already initialized on this thread; that call must
    // be balanced too, so just a real failure skips OleUninitialize.
    ole_initialized_ = SUCCEEDED(OleInitialize(nullptr));
    char previous[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof previous, previous);
    // A length of 0 is a failure and one above MAX_PATH means that the buffer was too small. In
    // both cases previous_folder_ stays empty and the destructor restores nothing.
    if (length > 0 && length <= MAX_PATH) {
      previous_folder_ = BufferText(previous, length, sizeof previous);
    }
    const size_t slash = file.find_last_of("\\/:");
    if (slash != std::string::npos) {
      // A colon is kept because it belongs to the drive: "D:srv.dll" gives "D:", while
      // "D:\\lib\\srv.dll" gives "D:\\lib".
      SetCurrentDirectoryA(file.substr(0, file[slash] == ':' ? slash + 1 : slash).c_str());
    }
  }
  RegistrationScope(const RegistrationScope&) = delete;
  RegistrationScope& operator=(const RegistrationScope&) = delete;
  ~RegistrationScope() {
    if (!previous_folder_.empty()) SetCurrentDirectoryA(previous_folder_.c_str());
    if (ole_initialized_) OleUninitialize();
  }

 private:
  bool ole_initialized_ = false;
  std::string previous_folder_;
};

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

// The work sits in a separate method so that its COM pointers are released before scope
// uninitializes OLE.
bool Win32ComServers::RegisterTypeLibrary(const std::string& file, bool register_it) {
  RegistrationScope scope(file);
  return TypeLibraryCall(file, register_it);
}

bool Win32ComServers::TypeLibraryCall(const std::string& file, bool register_it) {
  using LoadTypeLibFunction = HRESULT(WINAPI*)(LPCOLESTR, ITypeLib**);
  using RegisterTypeLibFunction = HRESULT(WINAPI*)(ITypeLib*, LPCOLESTR, LPCOLESTR);
  using UnRegisterTypeLibFunction = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
  using SysFreeStringFunction = void(WINAPI*)(BSTR);
  auto load = oleaut32_.Get<LoadTypeLibFunction>("LoadTypeLib");
  auto free_string = oleaut32_.Get<SysFreeStringFunction>("SysFreeString");
  // Both functions are checked before anything is loaded, so this return has nothing to release.
  if (load == nullptr || free_string == nullptr) return false;
  const std::wstring path = ToWide(file);
  ComPointer<ITypeLib> library;
  if (FAILED(load(path.c_str(), library.put()))) return false;
  TLIBATTR* attributes = nullptr;
  if (FAILED(library->GetLibAttr(&attributes))) return false;
  // Stays a failure if the needed function is missing, and control still reaches ReleaseTLibAttr
  // below.
  HRESULT result = E_FAIL;
  if (register_it) {
    auto register_library = oleaut32_.Get<RegisterTypeLibFunction>("RegisterTypeLib");
    BSTR help_file = nullptr;
    // Index -1 asks about the library itself, not one of its types. If this fails, help_file stays
    // null and the library is registered without a help folder.
    library->GetDocumentation(-1, nullptr, nullptr, nullptr, &help_file);
    const std::wstring help_folder = help_file != nullptr ? FolderOf(help_file) : std::wstring();
    // The string belongs to the caller and is freed once its folder has been copied out.
    if (help_file != nullptr) free_string(help_file);
    if (register_library != nullptr) {
      result = register_library(library.get(), path.c_str(),
                                help_folder.empty() ? nullptr : help_folder.c_str());
    }
  } else {
    auto unregister = oleaut32_.Get<UnRegisterTypeLibFunction>("UnRegisterTypeLib");
    if (unregister != nullptr) {
      // The system identifies the entry by these attributes, not by path, so the file must still
      // be loadable to be unregistered.
      result = unregister(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                          attributes->lcid, attributes->syskind);
    }
  }
  library->ReleaseTLibAttr(attributes);
  return SUCCEEDED(result);
}

bool Win32ComServers::CallServerRegistration(const std::string& file, bool register_it) {
  RegistrationScope scope(file);
  HMODULE module = LoadLibraryFromPath(file);
  if (module == nullptr) return false;
  using ServerEntry = HRESULT(STDAPICALLTYPE*)();
  auto entry = reinterpret_cast<ServerEntry>(reinterpret_cast<void*>(
      GetProcAddress(module, register_it ? "DllRegisterServer" : "DllUnregisterServer")));
  // Only S_OK counts, so another success code such as S_FALSE gives false here, unlike in
  // TypeLibraryCall. The entry point must run before the module is unloaded.
  const bool registered = entry != nullptr && entry() == S_OK;
  FreeLibrary(module);
  return registered;
}

}  // namespace platform
