#pragma once

#include <string>

#include "platform/window_handle.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/run/script_host.h"

namespace qex {

// What a plug-in call is given: the library, the window that owns what it shows, the script's
// variables as comma text and the statement's arguments.
struct ScriptThreadParams {
  std::string LibraryPath;
  platform::WindowHandle HostWindow = 0;
  std::string VariablesText;
  std::string Arguments;
};

// The plug-in's worker thread runs with file-system redirection off only for "mMSIExec.dll"
// before Windows 7. Switching it off for any other library would make the loader take the
// 64-bit system libraries for the plug-in's own imports, and a failed delayed import stays
// failed for the whole process.
bool PlugInRunsWithRedirectionOff(platform::SystemInfo& info, const std::string& library);
// The engine's own registry work uses the package's registry view while a plug-in runs, for
// every library but "mMSIExec.dll" on Windows 7 and later.
bool PlugInUsesPackageRegistryView(platform::SystemInfo& info, const std::string& library);

// What the plug-in worker hands over.
struct ScriptThreadResult {
  // The variables as the plug-in gave them back, or as handed in when the call failed.
  std::string Text;
  // The call failed without the library answering: it could not be loaded, or it raised an
  // exception it did not handle itself.
  bool Failed = false;
  // What went wrong, for the debug log (also a fault while the library was freed after a call
  // that answered).
  std::string Failure;
};

// The plug-in worker (TScriptThread): calls the library's export with progress reports that
// answer "stop" once the worker is asked to terminate. Its result is a ScriptThreadResult.
WorkerJob ScriptThreadJob(const platform::Platform& seams, ScriptThreadParams params);

// The plug-in statement `statement_index` (0-based) of the script: parameter 1 holds the
// arguments, parameter 2 the library (LocatePlugInLibrary). Runs the call in the plug-in worker
// and takes the variables back. A call that failed inside the library keeps the variables; under
// ABORTONERROR it fails the statement ("General setup failure"). Returns false when the run must
// end (media or a cancel under ABORTONERROR).
bool RunPlugInStatement(RunContext& ctx, WorkerRuntime& workers, ScriptHost& host,
                        int statement_index);

}  // namespace qex
