// A module library that reads the program's log through the API object while it initializes and
// writes what it read back as a line of its own: the log list crossing the binary interface.

#include <string>

#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"
#include "framework/modules/module_connection.h"

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  if (!ConnectToHost()) return;
  ComPtr<IVqStringList> lines;
  if (VqAPI()->GetLog(lines.Put()) != S_OK || !lines) return;
  const int32_t count = lines->GetCount();
  Bstr newest;
  if (count > 0 && lines->GetString(0, newest.Put()) != S_OK) return;
  const Bstr report("VqLogReader: " + std::to_string(count) + " lines, newest: " + newest.ToUtf8());
  VqAPI()->Log(report.get(), 0);
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
