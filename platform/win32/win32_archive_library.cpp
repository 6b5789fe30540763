/*
 * Loads an archive library at run time and forwards listing, extraction, closing and error queries
 * to its four functions. Each public call goes through Load first, so the first one binds the
 * library and later ones reuse it. Listing and extraction also publish the caller's callbacks in a
 * thread-local pointer, from which plain-function thunks pick them up.
 */
#include "platform/win32/win32_archive_library.h"

#include <windows.h>

#include "platform/win32/library_search.h"

namespace platform {

namespace {

// The callbacks of the call running on this thread; the library's callbacks carry no context.
thread_local const ArchiveCallbacks* active_callbacks = nullptr;

// Publishes the callbacks for one scope and then puts the earlier pointer back. If a callback
// starts another archive call on the same thread, the inner call uses its own set and the outer
// one continues with the first.
class ActiveCallbacks {
 public:
  explicit ActiveCallbacks(const ArchiveCallbacks& callbacks) : previous_(active_callbacks) {
    // Only the address is kept, so the caller's object must stay alive until the library call
    // returns.
    active_callbacks = &callbacks;
  }
  ~ActiveCallbacks() { active_callbacks = previous_; }
  ActiveCallbacks(const ActiveCallbacks&) = delete;
  ActiveCallbacks& operator=(const ActiveCallbacks&) = delete;

 private:
  const ArchiveCallbacks* previous_;
};

// The library passes just a pointer, so the buffer's size is added here. Like the other thunks, it
// uses active_callbacks without a test and may run only inside an ActiveCallbacks scope with that
// callback set.
int32_t __stdcall PasswordThunk(char* buffer) {
  return active_callbacks->password(buffer, kArchivePasswordBufferSize);
}

int32_t __stdcall ProgressThunk(const char* name, int64_t done, int64_t total) {
  return active_callbacks->progress(name, done, total);
}

int32_t __stdcall NotifyThunk(uint32_t event, const char* name) {
  return active_callbacks->notify(event, name);
}

int32_t __stdcall QueryThunk(const char* target_path, int64_t existing_size, uint64_t existing_time,
                             uint32_t existing_attributes, const char* entry_name,
                             int64_t entry_size, uint64_t entry_time, uint32_t entry_attributes,
                             uint32_t entry_index, uint32_t entry_count) {
  // The ten arguments fill ArchiveQuery by position, so their order must match the order of its
  // fields.
  return active_callbacks->query(
      ArchiveQuery{target_path, existing_size, existing_time, existing_attributes, entry_name,
                   entry_size, entry_time, entry_attributes, entry_index, entry_count});
}

template <typename Proc>
Proc Lookup(void* module, const char* name) {
  // The step through void* avoids compiler warnings about casting between unrelated function
  // types.
  return reinterpret_cast<Proc>(
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)));
}

}  // namespace

Win32ArchiveLibrary::Win32ArchiveLibrary() : library_path_(ProgramFolderFile(kArchiveLibraryName)) {}

Win32ArchiveLibrary::Win32ArchiveLibrary(std::string library_path)
    : library_path_(std::move(library_path)) {}

Win32ArchiveLibrary::~Win32ArchiveLibrary() {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
}

// Holds the lock for the whole check, so two threads cannot load the library twice. A failed load
// leaves module_ null and is tried again on the next call; a library lacking one of the functions
// stays loaded, and this keeps returning false.
bool Win32ArchiveLibrary::Load() {
  std::lock_guard<std::mutex> guard(lock_);
  if (module_ == nullptr) {
    module_ = LoadLibraryA(library_path_.c_str());
    if (module_ == nullptr) return false;
    open_list_ = Lookup<OpenListArchiveProc>(module_, "OpenListArchive");
    extract_ = Lookup<ExtractArchiveProc>(module_, "ExtractArchive");
    close_list_ = Lookup<CloseListArchiveProc>(module_, "CloseListArchive");
    last_error_ = Lookup<GetLastArchiveErrorProc>(module_, "GetLastArchiveError");
  }
  return open_list_ != nullptr && extract_ != nullptr && close_list_ != nullptr &&
         last_error_ != nullptr;
}

uintptr_t Win32ArchiveLibrary::OpenListArchive(const std::string& archive,
                                               const std::string& password,
                                               const ArchiveCallbacks& callbacks,
                                               const ArchiveEntryRecord** entries, int32_t* count) {
  if (!Load()) return 0;
  ActiveCallbacks active(callbacks);
  // A thunk is passed only when its callback is set; otherwise the library gets null. Listing
  // hands over just the password callback.
  return open_list_(archive.c_str(), 0, callbacks.password ? PasswordThunk : nullptr, 0, 0, 0,
                    password.c_str(), entries, count);
}

bool Win32ArchiveLibrary::ExtractArchive(const std::string& archive,
                                         const std::string& target_folder,
                                         const ArchiveTargetFiles* files, int32_t mode,
                                         const std::string& password,
                                         const ArchiveCallbacks& callbacks) {
  if (!Load()) return false;
  ActiveCallbacks active(callbacks);
  return extract_(archive.c_str(), 1, target_folder.c_str(), files, mode, password.c_str(),
                  callbacks.password ? PasswordThunk : nullptr,
                  callbacks.progress ? ProgressThunk : nullptr,
                  callbacks.notify ? NotifyThunk : nullptr,
                  callbacks.query ? QueryThunk : nullptr) != 0;
}

bool Win32ArchiveLibrary::CloseListArchive(uintptr_t handle) {
  if (!Load()) return false;
  return close_list_(handle) != 0;
}

// kArchiveLibraryMissing stands in for the library's own code when it cannot be loaded or lacks a
// function.
int32_t Win32ArchiveLibrary::GetLastArchiveError() {
  if (!Load()) return kArchiveLibraryMissing;
  return last_error_();
}

}  // namespace platform
