#include "platform/win32/win32_plugin_libraries.h"

#include <windows.h>

#include <vector>

#include "platform/win32/library_search.h"

namespace platform {
namespace {

using ProgressCallback = int32_t(WINAPI*)(int32_t percent, const char* text);
using RunTimeExecute = int32_t(WINAPI*)(HWND owner, const char* variables, const char* arguments,
                                        ProgressCallback progress, void* callback_data,
                                        char* buffer);

// The plug-in's progress callback carries no context of its own: the report goes to the
// progress of the call running on the calling thread.
thread_local const PluginLibraries::Progress* current_progress = nullptr;

int32_t WINAPI ReportProgress(int32_t percent, const char* text) {
  if (current_progress == nullptr || !*current_progress) return 0;
  return (*current_progress)(percent, text != nullptr ? text : "") ? 1 : 0;
}

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& path) : module_(LoadLibraryFromPath(path)) {}
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  RunTimeExecute Export() const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<RunTimeExecute>(
        reinterpret_cast<void*>(GetProcAddress(module_, "RunTimeExecute")));
  }

 private:
  HMODULE module_;
};

class ProgressScope {
 public:
  explicit ProgressScope(const PluginLibraries::Progress& progress) : previous_(current_progress) {
    current_progress = &progress;
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  ~ProgressScope() { current_progress = previous_; }

 private:
  const PluginLibraries::Progress* previous_;
};

}  // namespace

int32_t Win32PluginLibraries::CallRuntimePlugin(WindowHandle owner, const std::string& library,
                                                const std::string& variables,
                                                const std::string& arguments,
                                                const Progress& progress, std::string& result) {
  LoadedLibrary loaded(library);
  RunTimeExecute run = loaded.Export();
  if (run == nullptr) return -1;
  ProgressScope scope(progress);
  // The callback data: a cell that holds 0 and is not read back.
  int32_t cell = 0;
  HWND window = reinterpret_cast<HWND>(owner);
  const int32_t length =
      run(window, variables.c_str(), arguments.c_str(), &ReportProgress, &cell, nullptr);
  if (length < 0) return length;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  run(window, variables.c_str(), arguments.c_str(), &ReportProgress, &cell, buffer.data());
  buffer.back() = '\0';
  result.assign(buffer.data());
  return length;
}

}  // namespace platform
