#include "platform/win32/win32_plugin_libraries.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/fault_guard.h"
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

// Called from inside the plug-in, whose frames no exception of ours may cross: a report that
// fails answers "stop".
int32_t WINAPI ReportProgress(int32_t percent, const char* text) noexcept {
  try {
    if (current_progress == nullptr || !*current_progress) return 0;
    return (*current_progress)(percent, text != nullptr ? text : "") ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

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

// One call of the plug-in, as the guarded steps below see it. Every step runs under the fault
// guard: the library's own code runs in each (its initialization and clean-up too), and only
// plain data crosses the guard.
struct PluginCall {
  const char* path = nullptr;
  HMODULE module = nullptr;
  DWORD load_error = 0;
  RunTimeExecute run = nullptr;
  HWND window = nullptr;
  const char* variables = nullptr;
  const char* arguments = nullptr;
  // The callback data: a cell that holds 0 and is not read back.
  int32_t cell = 0;
  char* buffer = nullptr;
  int32_t answer = -1;
};

void LoadStep(void* context) {
  auto& call = *static_cast<PluginCall*>(context);
  call.module = LoadLibraryFromPath(call.path);
  if (call.module == nullptr) {
    call.load_error = GetLastError();
    return;
  }
  call.run = reinterpret_cast<RunTimeExecute>(
      reinterpret_cast<void*>(GetProcAddress(call.module, "RunTimeExecute")));
}

void ExportStep(void* context) {
  auto& call = *static_cast<PluginCall*>(context);
  call.answer = call.run(call.window, call.variables, call.arguments, &ReportProgress, &call.cell,
                         call.buffer);
}

void FreeStep(void* context) { FreeLibrary(static_cast<PluginCall*>(context)->module); }

// Runs one step; false, with `failure` naming the fault and the step, when it faulted.
bool Guarded(void (*step)(void*), PluginCall& call, const char* what, std::string& failure) {
  const std::optional<Fault> fault = RunGuarded(step, &call);
  if (!fault) return true;
  failure = DescribeFault(*fault) + " " + what;
  return false;
}

}  // namespace

int32_t Win32PluginLibraries::CallRuntimePlugin(WindowHandle owner, const std::string& library,
                                                const std::string& variables,
                                                const std::string& arguments,
                                                const Progress& progress, std::string& result,
                                                std::string& failure) {
  PluginCall call;
  call.path = library.c_str();
  if (!Guarded(LoadStep, call, "while the library was loaded", failure)) return -1;
  if (call.module == nullptr) {
    failure = "the library cannot be loaded (error " + std::to_string(call.load_error) + ")";
    return -1;
  }
  int32_t length = -1;
  if (call.run == nullptr) {
    failure = "the library has no export RunTimeExecute";
  } else {
    const ProgressScope scope(progress);
    call.window = reinterpret_cast<HWND>(owner);
    call.variables = variables.c_str();
    call.arguments = arguments.c_str();
    if (Guarded(ExportStep, call, "in the call for the result's length", failure)) {
      length = call.answer;
    }
    if (length >= 0) {
      std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
      call.buffer = buffer.data();
      if (Guarded(ExportStep, call, "in the call that fills in the result", failure)) {
        buffer.back() = '\0';
        result.assign(buffer.data());
      } else {
        // What a faulted call wrote into the buffer is not taken.
        length = -1;
      }
    }
  }
  std::string free_failure;
  if (!Guarded(FreeStep, call, "while the library was freed", free_failure) && failure.empty()) {
    failure = free_failure;
  }
  return length;
}

}  // namespace platform
