// The exported functions of qex.lib. They hand over to the portable library core with the
// Windows host; callbacks of the caller are wrapped as they come.
#include <windows.h>

#include "platform/archive_library.h"
#include "setup/archive/archive_library_core.h"
#include "setup/archive/win32/win32_archive_host.h"

namespace {

using qex::archive::ArchiveLibraryCore;

// The library's state behind its C interface (the open lists and the last error): one per
// process that loads the DLL, as GetLastArchiveError takes no handle.
ArchiveLibraryCore& Library() {
  // Declared before the library, which is built on it: statics are destroyed in reverse order, so
  // the host outlives the core. Both are made on the first exported call, not while the DLL is
  // being loaded.
  static qex::archive::Win32ArchiveHost host;
  static ArchiveLibraryCore library(host);
  return library;
}

// Callers may pass null for a text; building a std::string straight from a null pointer would be
// undefined behaviour.
std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// Turns the C function pointers into the callable members that the core takes. A null pointer
// leaves its member at the default, so the core can tell that the caller gave no such callback.
platform::ArchiveCallbacks Callbacks(platform::ArchivePasswordProc password,
                                     platform::ArchiveProgressProc progress,
                                     platform::ArchiveNotifyProc notify,
                                     platform::ArchiveQueryProc query) {
  platform::ArchiveCallbacks callbacks;
  if (password != nullptr) {
    // The C callback has no parameter for the buffer size, so the size is dropped. The lambda
    // captures the pointer by value and stays valid after this function returns.
    callbacks.password = [password](char* buffer, size_t) { return password(buffer); };
  }
  if (progress != nullptr) callbacks.progress = progress;
  if (notify != nullptr) callbacks.notify = notify;
  if (query != nullptr) {
    // Spreads the fields of the query over the ten arguments of the C callback; their order is
    // part of the binary interface.
    callbacks.query = [query](const platform::ArchiveQuery& q) {
      return query(q.target_path, q.existing_size, q.existing_time, q.existing_attributes,
                   q.entry_name, q.entry_size, q.entry_time, q.entry_attributes, q.entry_index,
                   q.entry_count);
    };
  }
  return callbacks;
}

}  // namespace

extern "C" {

// The unnamed parameters are ignored but must stay: under __stdcall on 32-bit x86 the callee
// removes the arguments, so a different list would unbalance the caller's stack. Listing uses only
// the password callback.
__declspec(dllexport) uintptr_t
    __stdcall OpenListArchive(const char* archive, int32_t,
                              platform::ArchivePasswordProc password_callback, int32_t, int32_t,
                              int32_t, const char* password,
                              const platform::ArchiveEntryRecord** entries, int32_t* count) {
  return Library().OpenListArchive(Text(archive), Text(password),
                                   Callbacks(password_callback, nullptr, nullptr, nullptr), entries,
                                   count);
}

// The bool of the core becomes 1 or 0, as the C interface returns a 32-bit integer. `files` is
// handed on as it comes; the tests pass null to extract the whole archive.
__declspec(dllexport) int32_t
    __stdcall ExtractArchive(const char* archive, int32_t, const char* target_folder,
                             const platform::ArchiveTargetFiles* files, int32_t mode,
                             const char* password, platform::ArchivePasswordProc password_callback,
                             platform::ArchiveProgressProc progress_callback,
                             platform::ArchiveNotifyProc notify_callback,
                             platform::ArchiveQueryProc query_callback) {
  return Library().ExtractArchive(
             Text(archive), Text(target_folder), files, mode, Text(password),
             Callbacks(password_callback, progress_callback, notify_callback, query_callback))
             ? 1
             : 0;
}

// Takes the handle that OpenListArchive returned and answers 1 or 0 like ExtractArchive.
__declspec(dllexport) int32_t __stdcall CloseListArchive(uintptr_t handle) {
  return Library().CloseListArchive(handle) ? 1 : 0;
}

// Reads the state shared by the whole process, so it should be asked before another call is made
// into the library.
__declspec(dllexport) int32_t __stdcall GetLastArchiveError() {
  return Library().GetLastArchiveError();
}

}  // extern "C"
