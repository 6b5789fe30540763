#include "platform/win32/win32_plugin_libraries.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/fault_guard.h"
#include "platform/win32/handle.h"
#include "platform/win32/library_search.h"
#include "platform/win32/system_function.h"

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

// One call of the plug-in, as the steps below see it. Every step runs under the fault guard: the
// library's own code runs in each (its initialization and clean-up too), and only plain data
// crosses the guard.
struct PluginCall {
  const char* path = nullptr;
  const PluginLibraries::Progress* progress = nullptr;
  // The calling thread's file-system redirection is off: the call's thread switches it off too.
  bool redirection_off = false;
  HMODULE module = nullptr;
  DWORD load_error = 0;
  RunTimeExecute run = nullptr;
  HWND window = nullptr;
  const char* variables = nullptr;
  const char* arguments = nullptr;
  // The callback data: a cell that holds 0 and is not read back.
  int32_t cell = 0;
  int32_t answer = -1;
  int32_t length = -1;
  std::vector<char> buffer;
  std::string result;
  std::string failure;
  // The thread of the call is inside the export (where, ended, it holds no lock of the loader).
  bool in_export = false;
  // The call's thread came to its end (rather than being ended inside the library).
  bool finished = false;
};

// No exception of ours may leave a step through the guard: the path's text may fail to be made.
void LoadStep(void* context) noexcept {
  auto& call = *static_cast<PluginCall*>(context);
  try {
    call.module = LoadLibraryFromPath(call.path);
  } catch (...) {
    call.load_error = ERROR_NOT_ENOUGH_MEMORY;
    return;
  }
  if (call.module == nullptr) {
    call.load_error = GetLastError();
    return;
  }
  call.run = reinterpret_cast<RunTimeExecute>(
      reinterpret_cast<void*>(GetProcAddress(call.module, "RunTimeExecute")));
}

void ExportStep(void* context) {
  auto& call = *static_cast<PluginCall*>(context);
  call.in_export = true;
  call.answer = call.run(call.window, call.variables, call.arguments, &ReportProgress, &call.cell,
                         call.buffer.empty() ? nullptr : call.buffer.data());
  call.in_export = false;
}

void FreeStep(void* context) { FreeLibrary(static_cast<PluginCall*>(context)->module); }

// Runs one step; false, with the call's failure naming the fault and the step, when it faulted.
bool Guarded(void (*step)(void*), PluginCall& call, const char* what) {
  const std::optional<Fault> fault = RunGuarded(step, &call);
  if (!fault) return true;
  call.failure = DescribeFault(*fault) + " " + what;
  return false;
}

// The steps of the call: load, the call for the result's length, the call that fills it in, free.
void CallSteps(PluginCall& call) {
  if (!Guarded(LoadStep, call, "while the library was loaded")) return;
  if (call.module == nullptr) {
    call.failure = "the library cannot be loaded (error " + std::to_string(call.load_error) + ")";
    return;
  }
  if (call.run == nullptr) {
    call.failure = "the library has no export RunTimeExecute";
  } else if (Guarded(ExportStep, call, "in the call for the result's length") && call.answer >= 0) {
    call.buffer.assign(static_cast<size_t>(call.answer) + 1, '\0');
    const int32_t length = call.answer;
    if (Guarded(ExportStep, call, "in the call that fills in the result")) {
      // What a faulted call wrote into the buffer is not taken.
      call.buffer.back() = '\0';
      call.result.assign(call.buffer.data());
      call.length = length;
    }
  } else if (call.failure.empty()) {
    call.length = call.answer;
  }
  std::string failure = std::move(call.failure);
  if (!Guarded(FreeStep, call, "while the library was freed") && failure.empty()) return;
  call.failure = std::move(failure);
}

DWORD WINAPI CallThread(void* context) {
  auto& call = *static_cast<PluginCall*>(context);
  using Disable = BOOL(WINAPI*)(PVOID*);
  PVOID previous = nullptr;
  if (call.redirection_off) {
    if (auto disable = SystemFunction<Disable>("kernel32.dll", "Wow64DisableWow64FsRedirection")) {
      disable(&previous);
    }
  }
  current_progress = call.progress;
  try {
    CallSteps(call);
  } catch (...) {
    call.failure = "the call could not be made (out of memory)";
    call.length = -1;
  }
  call.finished = true;
  return 0;
}

// Whether the calling thread runs with file-system redirection off. Switching it off answers
// the state it had; a second switch answers the state "off" to compare with. The first state is
// put back.
bool RedirectionIsOff() {
  using Disable = BOOL(WINAPI*)(PVOID*);
  using Revert = BOOL(WINAPI*)(PVOID);
  auto disable = SystemFunction<Disable>("kernel32.dll", "Wow64DisableWow64FsRedirection");
  auto revert = SystemFunction<Revert>("kernel32.dll", "Wow64RevertWow64FsRedirection");
  PVOID before = nullptr;
  PVOID off = nullptr;
  if (disable == nullptr || revert == nullptr || !disable(&before)) return false;
  const bool was_off = disable(&off) && off == before;
  revert(before);
  return was_off;
}

}  // namespace

int32_t Win32PluginLibraries::CallRuntimePlugin(WindowHandle owner, const std::string& library,
                                                const std::string& variables,
                                                const std::string& arguments,
                                                const Progress& progress, std::string& result,
                                                std::string& failure) {
  // The call runs on a thread of its own, which the library may leave in any state: a fault
  // ends the steps under the guard, and a thread the system or the library ends inside the call
  // (an overflow the system does not let it recover from, a library that ends its thread) ends
  // the wait all the same. The thread takes the caller's redirection switch.
  PluginCall call;
  call.path = library.c_str();
  call.progress = &progress;
  call.redirection_off = RedirectionIsOff();
  call.window = reinterpret_cast<HWND>(owner);
  call.variables = variables.c_str();
  call.arguments = arguments.c_str();
  const Handle thread(CreateThread(nullptr, 0, CallThread, &call, 0, nullptr));
  if (!thread.valid()) {
    failure = "the call's thread cannot be started (error " + std::to_string(GetLastError()) + ")";
    return -1;
  }
  WaitForSingleObject(thread.get(), INFINITE);
  if (!call.finished) {
    DWORD code = 0;
    GetExitCodeThread(thread.get(), &code);
    failure = "the library's thread of the call ended inside the library (exit code " +
              std::to_string(code) + ")";
    // Ended inside the export, the thread held no lock of the loader: the library is freed here,
    // so that it does not stay loaded (and its file in use) for the rest of the run.
    if (call.in_export) RunGuarded(FreeStep, &call);
    return -1;
  }
  failure = std::move(call.failure);
  if (call.length >= 0) result = std::move(call.result);
  return call.length;
}

}  // namespace platform
