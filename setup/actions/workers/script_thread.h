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

// Whether the plug-in runs with file-system redirection off and the package's registry view:
// every library but "mMSIExec.dll" on Windows 7 and later.
bool PlugInSeesNativeSystem(platform::SystemInfo& info, const std::string& library);

// The plug-in worker (TScriptThread): calls the library's export with progress reports that
// answer "stop" once the worker is asked to terminate. The result text is the variables as the
// plug-in gave them back, or the variables handed in when the call failed.
WorkerJob ScriptThreadJob(const platform::Platform& seams, ScriptThreadParams params);

// The plug-in statement `statement_index` (0-based) of the script: parameter 1 holds the
// arguments, parameter 2 the library (LocatePlugInLibrary). Runs the call in the plug-in worker
// and takes the variables back. Returns false when the run must end (media or a cancel under
// ABORTONERROR).
bool RunPlugInStatement(RunContext& ctx, WorkerRuntime& workers, ScriptHost& host,
                        int statement_index);

}  // namespace qex
