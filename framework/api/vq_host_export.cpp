#include "framework/api/vq_host_export.h"

#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"

// The program's API object, for the module libraries it loads (not counted: the program's own
// reference keeps the object alive).
extern "C" __declspec(dllexport) framework::IVqAPI* VqHostAPI() { return framework::VqAPI(); }

// A module library's work failed: counted, for the program's exit code.
extern "C" __declspec(dllexport) void VqHostModuleFailed() {
  ++framework::Framework().ModuleFailures;
}
